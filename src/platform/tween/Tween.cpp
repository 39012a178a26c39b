/*
 * Moves one property of an object or component from the value it has at the start to a given end
 * value. Advance counts off the delay, then Begin reads the start value and fixes the duration;
 * from there each call turns elapsed time into a loop number and a share of that loop, which
 * WriteAt or WriteLoopEnd puts on the target. Advance only reports the end, and its caller follows
 * up with Kill, which raises the callback. Read and Write reach through the target unchecked, so
 * Alive must hold before Advance is called.
 */
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"
#include "platform/core/UIImage.h"

namespace cakery {

namespace {

int WidthOf(Tween::Property property) {
  switch (property) {
    case Tween::Property::SpriteColor: return 4;
    case Tween::Property::LocalAxis:
    case Tween::Property::Opacity:
    case Tween::Property::Fill:
    case Tween::Property::AnchorY: return 1;
    default: return 3;
  }
}

Vec3 ToVec(const Tween::Values& v) { return {v[0], v[1], v[2]}; }
}  // namespace

Tween::Values Tween::Of(Vec3 v) { return {v.x, v.y, v.z, 0}; }
Tween::Values Tween::Of(float v) { return {v, 0, 0, 0}; }
Tween::Values Tween::Of(Color c) { return {c.r, c.g, c.b, c.a}; }

Tween::Tween(Property property, GameObject& object, Values to, float duration, int axis)
    : property_(property), width_(WidthOf(property)), axis_(axis), object_(object), to_(to) {
  options.duration = duration;
}

Tween::Tween(Property property, Component& component, Values to, float duration)
    : property_(property),
      width_(WidthOf(property)),
      object_(component.HasOwner() ? &component.gameObject() : nullptr),
      component_(component),
      onComponent_(true),
      ownedComponent_(component.HasOwner()),
      to_(to) {
  options.duration = duration;
}

bool Tween::Alive() const {
  GameObject* owner = object_.Get();
  if (onComponent_) {
    Component* c = component_.Get();
    if (!c) return false;
    if (!ownedComponent_) return true;
    if (!owner || owner->IsDestroyPending()) return false;
    // A component marked for destruction is no longer listed by its object.
    for (Component* listed : owner->GetComponents<Component>())
      if (listed == c) return true;
    return false;
  }
  return owner && !owner->IsDestroyPending();
}

bool Tween::Targets(const GameObject* object) const { return object && object_.Get() == object; }

bool Tween::Targets(const Component* component) const { return component && component_.Get() == component; }

std::optional<std::pair<const GameObject*, Vec3>> Tween::ScaleGoal() const {
  const GameObject* object = object_.Get();
  if (property_ != Property::Scale || done_ || !object) return std::nullopt;
  return std::pair{object, Vec3{to_[0], to_[1], to_[2]}};
}

Tween::Values Tween::Read() const {
  // Looked up only for transform properties: a component standing alone has no object.
  auto transform = [this]() -> Transform& { return object_->transform; };
  switch (property_) {
    case Property::LocalPosition:
    case Property::Jump: return Of(transform().localPosition);
    case Property::WorldPosition: return Of(transform().position());
    case Property::LocalAxis: return Of(transform().localPosition[axis_]);
    case Property::Scale: return Of(transform().localScale);
    case Property::LocalRotation: return Of(transform().localEulerAngles);
    // Without a parent the local angles are the world ones, kept unwrapped.
    case Property::WorldRotation: {
      Transform& t = transform();
      return Of(t.parent() ? t.eulerAngles() : t.localEulerAngles);
    }
    // The casts here and in Write are unchecked: the property chosen at construction must match
    // the component's real type, as it does in TweenEngine's methods.
    case Property::Opacity: return Of(static_cast<SpriteRenderer&>(*component_).color.a);
    case Property::SpriteColor: return Of(static_cast<SpriteRenderer&>(*component_).color);
    case Property::Fill: return Of(static_cast<UIImage&>(*component_).fillAmount);
    case Property::AnchorY: return Of(static_cast<RectTransform&>(*component_).anchoredPosition.y);
  }
  return {};
}

void Tween::Write(const Values& v) {
  auto transform = [this]() -> Transform& { return object_->transform; };
  switch (property_) {
    case Property::LocalPosition:
    case Property::Jump: transform().localPosition = ToVec(v); break;
    case Property::WorldPosition: transform().SetPosition(ToVec(v)); break;
    case Property::LocalAxis: transform().localPosition[axis_] = v[0]; break;
    case Property::Scale: transform().localScale = ToVec(v); break;
    case Property::LocalRotation: transform().localEulerAngles = ToVec(v); break;
    case Property::WorldRotation: {
      Transform& t = transform();
      if (t.parent())
        t.SetEulerAngles(ToVec(v));
      else
        t.localEulerAngles = ToVec(v);
      break;
    }
    case Property::Opacity: static_cast<SpriteRenderer&>(*component_).color.a = v[0]; break;
    case Property::SpriteColor: static_cast<SpriteRenderer&>(*component_).color = {v[0], v[1], v[2], v[3]}; break;
    case Property::Fill: static_cast<UIImage&>(*component_).fillAmount = v[0]; break;
    case Property::AnchorY: static_cast<RectTransform&>(*component_).anchoredPosition.y = v[0]; break;
  }
}

// Runs once, from Advance when the delay is over or from Kill when it completes a waiting tween,
// so the start value is the one the target has then.
void Tween::Begin() {
  begun_ = true;
  from_ = Read();
  for (int i = 0; i < 4; ++i) change_[i] = i < width_ ? to_[i] - from_[i] : 0;
  duration_ = std::max(0.0f, options.duration);
  if (options.speedBased) {
    float squared = 0;
    for (int i = 0; i < width_; ++i) squared += change_[i] * change_[i];
    // The duration option is a speed here: a change of (3, 4, 0) at 10 units a second covers 5
    // units in 0.5 seconds. A speed of zero or less gives a duration of 0, which ends the loop at
    // once.
    duration_ = options.duration > 0 ? std::sqrt(squared) / options.duration : 0;
  }
}

void Tween::WriteAt(long loop, float t) {
  // Odd loops of a yoyo run the curve itself in reverse: a quarter of the way in, they show the
  // value for t = 0.75.
  bool backwards = options.loopType == LoopType::Yoyo && loop % 2 == 1;
  float progress = EaseValue(options.ease, backwards ? 1 - t : t);
  // Each finished incremental loop adds one whole change: going from 1 to 3, loop 2 starts at 1 +
  // 2 * 2 = 5.
  float offset = options.loopType == LoopType::Incremental ? static_cast<float>(loop) : 0;
  Values v = from_;
  for (int i = 0; i < width_; ++i) v[i] = from_[i] + change_[i] * (offset + progress);
  // Hops follow plain time, not the eased share. With 2 jumps the sine peaks in size at t = 0.25
  // and 0.75 and is zero at 0.5; abs turns the second arc upwards.
  if (property_ == Property::Jump) v[1] += jumpHeight * std::abs(std::sin(kPi * static_cast<float>(jumps) * t));
  Write(v);
}

void Tween::WriteLoopEnd(long loop) {
  switch (options.loopType) {
    case LoopType::Restart: Write(to_); return;
    case LoopType::Yoyo: Write(loop % 2 == 1 ? from_ : to_); return;
    case LoopType::Incremental: {
      if (loop == 0) {
        // Writes the given end value itself, as start plus change could differ from it by
        // rounding.
        Write(to_);
        return;
      }
      Values v = from_;
      for (int i = 0; i < width_; ++i) v[i] = from_[i] + change_[i] * static_cast<float>(loop + 1);
      Write(v);
      return;
    }
  }
}

bool Tween::Advance(double dt) {
  if (done_) return false;
  if (!begun_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + Time::kEpsilon < options.delay) return false;
    // What the frame had left after the delay counts towards the tween.
    dt = std::max(0.0, delayElapsed_ - options.delay);
    Begin();
  }
  elapsed_ += dt;
  // One call may cross several loops: with a duration of 1 and 3 loops, 2.25 elapsed seconds use
  // up loops 0 and 1, and the 0.25 left is written as a quarter of loop 2.
  for (;;) {
    if (duration_ > 0 && elapsed_ + Time::kEpsilon < duration_) {
      WriteAt(loop_, static_cast<float>(elapsed_ / duration_));
      return false;
    }
    if (!Endless() && loop_ + 1 >= options.loops) {
      WriteLoopEnd(loop_);
      return true;
    }
    if (duration_ <= 0) {
      // An endless tween of no length ends one loop a frame rather than spinning here for ever.
      WriteLoopEnd(loop_);
      ++loop_;
      if (Endless()) return false;
      continue;
    }
    // The epsilon test above can end a loop a hair early, so the remainder is kept from going
    // negative.
    elapsed_ = std::max(0.0, elapsed_ - duration_);
    ++loop_;
  }
}

void Tween::Kill(bool complete) {
  if (done_) return;
  // Set before the callback runs, so a callback that kills this tween again finds it done and
  // returns.
  done_ = true;
  if (!complete || !Alive()) return;
  if (!begun_) Begin();
  // An endless tween completes on the end of its current loop, a counted one on its last: a yoyo
  // of 2 loops finishes on loop 1, back at the start value.
  long last = Endless() ? loop_ : std::max(0, options.loops - 1);
  WriteLoopEnd(last);
  // Moved out first: the callback may end the last hold on this tween.
  std::function<void()> callback = std::move(options.onComplete);
  options.onComplete = nullptr;
  if (callback) callback();
}

}  // namespace cakery
