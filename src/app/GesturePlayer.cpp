/*
 * Turns queued gestures into pointer events, spread over frames. Tick either continues the gesture
 * in progress or begins the next one, so gestures never overlap. Tap, hold and drag press in one
 * tick and release in a later one, with active_ holding their state between.
 */
#include "app/GesturePlayer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace cakery {

void GesturePlayer::Clear() {
  // Lifts a finger that is still down, so the input layer is not left with a press that never
  // ends.
  if (active_ && active_->pressed) engine_.input().QueueRelease(active_->to);
  active_.reset();
  queue_.clear();
}

void GesturePlayer::Tick() {
  if (active_) {
    Continue();
    return;
  }
  // A gesture whose points cannot be resolved costs no frame: the loop moves straight on to the
  // next.
  while (!queue_.empty() && !active_) {
    Gesture next = std::move(queue_.front());
    queue_.pop_front();
    if (Begin(std::move(next))) break;
  }
}

bool GesturePlayer::Begin(Gesture g) {
  std::optional<Vec2> from = g.from ? g.from() : std::nullopt;
  std::optional<Vec2> to = g.kind == Kind::Drag && g.to ? g.to() : from;
  if (!from || !to) {
    if (g.onSkipped) g.onSkipped();
    return false;
  }
  Input& input = engine_.input();
  switch (g.kind) {
    case Kind::Press: input.QueuePress(*from); return true;
    case Kind::Move: input.QueueMove(*from); return true;
    case Kind::Release: input.QueueRelease(*from); return true;
    case Kind::Tap:
    case Kind::Hold:
    case Kind::Drag:
      input.QueuePress(*from);
      active_ = Active{std::move(g), *from, *to, engine_.time.unscaledTime, true};
      return true;
  }
  return false;
}

void GesturePlayer::Continue() {
  Active& a = *active_;
  Input& input = engine_.input();
  double elapsed = engine_.time.unscaledTime - a.startedAt;  // a finger is held in real time
  const Gesture& g = a.gesture;
  // The small tolerance keeps rounding in the summed time from holding the finger a frame longer.
  bool over = g.kind == Kind::Tap || elapsed + 1e-6 >= g.seconds || (g.until && g.until());
  if (g.kind == Kind::Drag) {
    float t = g.seconds > 0 ? static_cast<float>(std::min(1.0, elapsed / g.seconds)) : 1.0f;
    input.QueueMove(a.from + (a.to - a.from) * t);
  }
  if (over) {
    input.QueueRelease(g.kind == Kind::Drag ? a.to : a.from);
    active_.reset();
  }
}

}  // namespace cakery
