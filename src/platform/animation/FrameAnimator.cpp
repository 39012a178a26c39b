/*
 * Steps through a list of pictures by advancing a fractional frame position and handing the
 * matching image to the object's sprite or UI image. Animate moves position_, CurrentFrame turns
 * it into an index, ShowCurrent writes the picture when it changed and CheckFinished ends a
 * non-looping run. Play, SetFrame and re-enabling work on the same position and flags, so a halted
 * run can go on from its frame.
 */
#include "platform/animation/FrameAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"

namespace cakery {

namespace {
// Frame boundaries summed from 1/60 s steps land a hair short; this keeps 0.3 s at 10 fps on frame 3.
constexpr double kFrameEpsilon = 1e-6;
}  // namespace

void FrameAnimator::Play() {
  position_ = 0;
  playing_ = true;
  finished_ = false;
  ShowCurrent();
}

void FrameAnimator::Stop() { playing_ = false; }

void FrameAnimator::SetFrame(int index) {
  int last = std::max(0, static_cast<int>(frames.size()) - 1);
  index = std::clamp(index, 0, last);
  position_ = index;
  // Moving off the last frame makes OnFinished possible again; staying on it keeps the event from
  // repeating.
  if (index < last || loop) finished_ = false;
  ShowCurrent();
}

int FrameAnimator::CurrentFrame() const {
  int count = static_cast<int>(frames.size());
  if (count == 0) return 0;
  int index = static_cast<int>(std::floor(position_ + kFrameEpsilon));
  // With 4 looping frames a position of 3.9999999 rounds up to 4, and the modulo turns that into
  // frame 0.
  return loop ? index % count : std::min(index, count - 1);
}

const std::string& FrameAnimator::CurrentImage() const {
  static const std::string none;
  return frames.empty() ? none : frames[CurrentFrame()];
}

std::string FrameAnimator::CurrentFrameName() const {
  const std::string& path = CurrentImage();
  size_t slash = path.find_last_of("/\\");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

void FrameAnimator::OnEnabledChanged(bool nowActive) {
  if (!nowActive) return;  // not animated while disabled, so it halts where it is
  if (!everEnabled_) {
    everEnabled_ = true;
    if (playOnEnable) Play();
    return;
  }
  if (playOnEnable && !finished_) playing_ = true;
  ShowCurrent();
}

void FrameAnimator::Animate(double deltaTime) {
  // A detached animator driven by hand never hears of its enabling.
  if (!everEnabled_) OnEnabledChanged(true);
  if (!playing_ || frames.empty()) return;
  double count = static_cast<double>(frames.size());
  position_ += deltaTime * std::max(0.0f, frameRate);
  // With 4 frames, 3.8 + 0.5 wraps to 0.3 when looping and stops at 3 otherwise.
  position_ = loop ? std::fmod(position_, count) : std::min(position_, count - 1);
  ShowCurrent();
  CheckFinished();
}

void FrameAnimator::ShowCurrent() {
  const std::string& image = CurrentImage();
  if (image.empty() || image == shown_) return;
  shown_ = image;
  if (auto sprite = gameObject().GetComponent<SpriteRenderer>())
    sprite->image = image;
  else if (auto ui = gameObject().GetComponent<UIImage>())
    ui->image = image;
}

void FrameAnimator::CheckFinished() {
  if (loop || finished_ || CurrentFrame() != static_cast<int>(frames.size()) - 1) return;
  // The flags are settled before Invoke, so a listener that calls Play starts a new run.
  finished_ = true;
  playing_ = false;
  OnFinished.Invoke();
}

}  // namespace cakery
