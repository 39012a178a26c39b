#pragma once

#include <chrono>
#include <functional>

namespace cakery {

// The process-wide count of work running on other threads whose results the next frame must see. A headless
// run with a fixed frame time waits for it at the end of each frame, so a seeded run does not race the clock.
class BackgroundWork {
 public:
  // One piece of outstanding work: counts from Begin until End or destruction. Move-only.
  class Token {
   public:
    Token() = default;
    ~Token() { End(); }
    Token(Token&& other) noexcept : active_(other.active_) { other.active_ = false; }
    Token& operator=(Token&& other) noexcept;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;

    // Stops counting this work; later calls do nothing.
    void End();
    bool Active() const { return active_; }

   private:
    friend class BackgroundWork;
    explicit Token(bool active) : active_(active) {}
    bool active_ = false;
  };

  // Counts one more piece of work until the token ends. Call it before handing the work to its thread, so a
  // wait that starts in between cannot miss it.
  static Token Begin();
  // Wraps a task (an SDK notification posted to a worker thread) so that it counts from now until it has run
  // once or been dropped unrun; the wrapper may be copied, and only its first call runs the task.
  static std::function<void()> Track(std::function<void()> task);

  // Blocks until nothing is outstanding. Work counted here must finish without the calling thread's help.
  static void WaitForAll();
  // As WaitForAll, giving up after limit; true when nothing was left outstanding.
  static bool WaitForAll(std::chrono::milliseconds limit);
  // How many pieces of work are counted now.
  static int Outstanding();
};

}  // namespace cakery
