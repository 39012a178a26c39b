/*
 * Runs nested coroutines as one sequence that can be resumed from its innermost point. A wait
 * records its condition and its coroutine in the shared SequenceState, and Due tells whether that
 * condition is met. Awaiting another sequence moves leaf down to the child, and the child's end
 * moves it back to the parent.
 */
#include "platform/sequence/StepSequence.h"

#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Script.h"
#include "platform/core/Time.h"

namespace cakery {

// Destroying the root is enough: a child awaited as a temporary lives in its parent's frame and
// goes with it.
SequenceState::~SequenceState() {
  if (root) root.destroy();
}

bool SequenceState::Due(double gameTime, double realTime, long frame) const {
  if (done || cancelled || frame < notBeforeFrame) return false;
  switch (wait) {
    // The epsilon lets a wait end on the frame that reaches its time despite rounding in the
    // summed frame times.
    case Wait::GameTime: return gameTime + Time::kEpsilon >= until;
    case Wait::RealTime: return realTime + Time::kEpsilon >= until;
    case Wait::Frame:
    case Wait::None: return true;
  }
  return false;
}

std::coroutine_handle<> StepSequence::FinalAwaiter::await_suspend(Handle finished) noexcept {
  auto& promise = finished.promise();
  // A child hands control straight back to its parent. Without a continuation this is the root, so
  // the whole sequence is done.
  if (promise.continuation) {
    if (promise.state) promise.state->leaf = promise.continuation;
    return promise.continuation;
  }
  if (promise.state) promise.state->done = true;
  return std::noop_coroutine();
}

void StepSequence::promise_type::unhandled_exception() {
  // The exception ends here, so a parent awaiting this sequence carries on after its co_await as
  // if the child had finished.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("a step sequence stopped on an error: ") + e.what());
  } catch (...) {
    Log::Error("a step sequence stopped on an unknown error");
  }
}

std::coroutine_handle<> StepSequence::await_suspend(Handle parent) noexcept {
  auto& child = handle_.promise();
  child.state = parent.promise().state;
  child.continuation = parent;
  if (child.state) child.state->leaf = handle_;
  return handle_;
}

namespace {
void Suspend(StepSequence::Handle h, SequenceState::Wait kind, double seconds) {
  SequenceState* state = h.promise().state;
  if (!state) return;
  Time& time = state->owner->time();
  state->wait = kind;
  state->leaf = h;
  // Wait(0) called in frame 10 is due in frame 11 at the earliest, so a loop of zero waits cannot
  // hang a frame.
  state->notBeforeFrame = time.frameCount + 1;
  state->until = kind == SequenceState::Wait::RealTime ? time.unscaledTime + seconds : time.time + seconds;
}
}  // namespace

void Wait::await_suspend(StepSequence::Handle h) const { Suspend(h, SequenceState::Wait::GameTime, seconds); }
void WaitRealtime::await_suspend(StepSequence::Handle h) const { Suspend(h, SequenceState::Wait::RealTime, seconds); }
void NextFrame::await_suspend(StepSequence::Handle h) const { Suspend(h, SequenceState::Wait::Frame, 0); }

}  // namespace cakery
