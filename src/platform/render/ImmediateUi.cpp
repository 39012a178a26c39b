/*
 * Runs buttons that are declared anew each frame and matched from frame to frame by their label.
 * Pointer events are tested against the buttons of the last finished frame, and a release over the
 * button that was pressed stores a click. The next Button call with that label takes the click and
 * returns true. EndFrame makes the declared buttons the ones to hit, so AppendTo has to draw them
 * before it.
 */
#include "platform/render/ImmediateUi.h"

#include <algorithm>

#include "platform/render/DrawShapes.h"

namespace cakery {

namespace {
ImmediateUi* current = nullptr;
constexpr Color kFace{0.36f, 0.23f, 0.16f, 0.88f};
constexpr Color kHeldFace{0.22f, 0.14f, 0.10f, 0.92f};
constexpr Color kLabel{1.0f, 0.96f, 0.88f, 1};
}  // namespace

// Instances nest: the newest becomes current and remembers the one before, which its destructor
// puts back.
ImmediateUi::ImmediateUi() : previous_(current) { current = this; }

ImmediateUi::~ImmediateUi() {
  if (current == this) current = previous_;
}

ImmediateUi* ImmediateUi::Current() { return current; }

bool ImmediateUi::Button(Rect screenRect, std::string_view label) {
  return Declare({std::string(label), screenRect, std::nullopt});
}

bool ImmediateUi::Button(Rect screenRect, std::string_view label, Color face) {
  return Declare({std::string(label), screenRect, face});
}

bool ImmediateUi::Declare(Shown button) {
  std::string label = button.label;
  building_.push_back(std::move(button));
  auto it = std::find(clicked_.begin(), clicked_.end(), label);
  if (it == clicked_.end()) return false;
  // One click answers one call, so of two buttons sharing a label the first declared gets it.
  clicked_.erase(it);
  return true;
}

// Later buttons draw on top, so they are tested first.
const ImmediateUi::Shown* ImmediateUi::HitShown(Vec2 screen) const {
  for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
    if (it->rect.Contains(screen)) return &*it;
  return nullptr;
}

bool ImmediateUi::HandlePointer(Input::Phase phase, int pointerId, Vec2 screen) {
  auto held = std::find_if(held_.begin(), held_.end(), [&](auto& h) { return h.first == pointerId; });
  switch (phase) {
    case Input::Phase::Press: {
      const Shown* hit = HitShown(screen);
      if (!hit) return false;
      // A repeated press from the same pointer replaces its old hold, leaving one entry per
      // pointer.
      if (held != held_.end()) held_.erase(held);
      held_.emplace_back(pointerId, hit->label);
      return true;
    }
    case Input::Phase::Move: return held != held_.end();
    case Input::Phase::Release: {
      if (held == held_.end()) return false;
      const Shown* hit = HitShown(screen);
      // Compared by label, since the button list may have been replaced since the press; sliding
      // off before release gives no click.
      if (hit && hit->label == held->second) clicked_.push_back(hit->label);
      held_.erase(held);
      return true;
    }
  }
  return false;
}

void ImmediateUi::AppendTo(DrawList& list) const {
  for (const Shown& b : building_) {
    if (b.face && b.face->a <= 0) continue;  // an invisible button: a hidden corner that still counts presses
    bool isHeld = std::any_of(held_.begin(), held_.end(), [&](auto& h) { return h.second == b.label; });
    list.items.push_back(
        DrawShapes::RoundedRect(b.rect, std::min(b.rect.w, b.rect.h) * 0.2f, isHeld ? kHeldFace : b.face.value_or(kFace)));
    // The text height follows the box: a 40 pixel high button gets 18 pixel text.
    TextRun run{b.label, static_cast<int>(b.rect.h * 0.45f), "center", true, b.rect};
    list.items.push_back(DrawShapes::Text(run, kLabel));
  }
}

void ImmediateUi::EndFrame() {
  shown_ = std::move(building_);
  building_.clear();
  // A click is answered by the next frame's Button call or not at all.
  clicked_.clear();
}

}  // namespace cakery
