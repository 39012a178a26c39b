/*
 * Passes each call on to a tween it holds only weakly, locking it first and doing nothing once it
 * is gone. The setters are const because they change the tween and not the handle, and they return
 * a copy so that calls chain.
 */
#include "platform/tween/TweenHandle.h"

namespace cakery {

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (auto t = tween_.lock()) t->options.ease = ease;
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  if (auto t = tween_.lock()) t->options.delay = seconds;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int count, LoopType type) const {
  if (auto t = tween_.lock()) {
    t->options.loops = count;
    t->options.loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetSpeedBased(bool on) const {
  if (auto t = tween_.lock()) t->options.speedBased = on;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool unscaled) const {
  if (auto t = tween_.lock()) t->options.unscaled = unscaled;
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  // A finished tween would never raise a callback stored now, so it is not kept.
  if (auto t = tween_.lock(); t && !t->Done()) t->options.onComplete = std::move(callback);
  return *this;
}

void TweenHandle::Kill(bool complete) const {
  // The lock keeps the tween whole while its callback runs, whatever the callback kills.
  if (auto t = tween_.lock()) t->Kill(complete);
}

bool TweenHandle::IsActive() const {
  auto t = tween_.lock();
  // A finished tween can still be locked until the engine erases it, so both tests are needed.
  return t && !t->Done();
}

}  // namespace cakery
