#pragma once

#include <functional>

namespace cakery {

// The browser owns the frame loop: it calls the game once per animation frame and the game must return to it in
// between. Run hands the loop over and does not come back; the caller's locals stay alive for the frames.
class WebMainLoop {
 public:
  // frame runs once per browser frame until it returns false; then finish runs once and its exit code is handed to
  // the page (Module.onGameExit); the page keeps the last frame. framesPerCall > 1 runs that many frames per browser frame,
  // for runs on a simulated clock that need not wait for the screen.
  [[noreturn]] static void Run(std::function<bool()> frame, std::function<int()> finish, int framesPerCall = 1);
};

}  // namespace cakery
