#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace cakery {

class Script;

// Book-keeping for one running sequence of a script: what it waits for and which coroutine to resume.
struct SequenceState {
  enum class Wait { None, GameTime, RealTime, Frame };

  Script* owner = nullptr;
  std::coroutine_handle<> root;  // owned
  std::coroutine_handle<> leaf;  // innermost coroutine, resumed when the wait is over
  Wait wait = Wait::None;
  double until = 0;
  long notBeforeFrame = 0;
  bool done = false;
  bool cancelled = false;
  bool running = false;

  SequenceState() = default;
  SequenceState(const SequenceState&) = delete;
  SequenceState& operator=(const SequenceState&) = delete;
  ~SequenceState();
  bool Due(double gameTime, double realTime, long frame) const;
};

// A script's routine of steps separated by waits, written as a coroutine:
//   StepSequence OvenWork() { OpenDoor(); co_await Wait(0.5); CloseDoor(); }
// Start it with Script::StartSequence; another sequence can co_await it to run it inline.
class StepSequence {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle finished) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    SequenceState* state = nullptr;
    std::coroutine_handle<> continuation;
    StepSequence get_return_object() { return StepSequence(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };

  StepSequence(StepSequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  StepSequence& operator=(StepSequence&&) = delete;
  ~StepSequence() {
    if (handle_) handle_.destroy();
  }

  // Awaiting a sequence runs it to its end before the awaiting sequence goes on.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit StepSequence(Handle handle) : handle_(handle) {}
  Handle handle_;
};

// Suspends the sequence until seconds of game time have passed (at least one frame).
struct Wait {
  double seconds;
  explicit Wait(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(StepSequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Suspends the sequence until seconds of unscaled time have passed (at least one frame).
struct WaitRealtime {
  double seconds;
  explicit WaitRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(StepSequence::Handle h) const;
  void await_resume() const noexcept {}
};

// Suspends the sequence until the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(StepSequence::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace cakery
