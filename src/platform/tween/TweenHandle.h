#pragma once

#include <functional>
#include <memory>

#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace cakery {

// The game's hold on one tween: chained setters, then Kill. It never keeps the tween alive, and once the
// tween has ended or been killed every call on it does nothing.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

  // The curve from start to end; OutQuad unless set.
  TweenHandle SetEase(Ease ease) const;
  // Waits this many seconds before reading the start value and moving.
  TweenHandle SetDelay(float seconds) const;
  // Plays count loops (-1: for ever) of the given kind; OnComplete comes after the last one.
  TweenHandle SetLoops(int count, LoopType type = LoopType::Restart) const;
  // Reads the duration given as a speed in units per second, timed over the distance when the tween begins.
  TweenHandle SetSpeedBased(bool on = true) const;
  // Runs on real time, unaffected by the time scale.
  TweenHandle SetUpdate(bool unscaled) const;
  // Called once when the last loop ends, or when a kill completes the tween; never when its target dies.
  TweenHandle OnComplete(std::function<void()> callback) const;
  // Stops the tween where it is; with complete it first jumps to its end and raises OnComplete.
  void Kill(bool complete = false) const;
  // Waiting, running or paused: not yet ended or killed.
  bool IsActive() const;

 private:
  std::weak_ptr<Tween> tween_;
};

}  // namespace cakery
