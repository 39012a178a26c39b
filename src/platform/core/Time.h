#pragma once

namespace cakery {

// Game and real time as the frame loop advances them.
class Time {
 public:
  double time = 0;          // game seconds since start, scaled; stands still while the game is paused
  double unscaledTime = 0;  // seconds since start, unscaled; runs on while the game is paused
  double deltaTime = 0;     // this frame, scaled; 0 in a paused frame
  double unscaledDeltaTime = 0;
  double timeScale = 1;
  long frameCount = 0;      // frames begun so far; the first frame is 0
  int targetFrameRate = 60;
  double fixedDeltaTime = 1.0 / 50.0;

  static constexpr double kMaxFrameTime = 1.0 / 3.0;
  // A wait counts as over when this little of it remains, so 30 frames of 1/60 make 0.5 s.
  static constexpr double kEpsilon = 1e-6;

  // Starts a frame of dt seconds of real time; a paused frame gives the game none of it.
  void Advance(double dt, bool paused = false);
};

}  // namespace cakery
