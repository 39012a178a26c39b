/*
 * Turns each frame's real duration into clamped real time and scaled game time, kept as running
 * totals.
 */
#include "platform/core/Time.h"

#include <algorithm>

namespace cakery {

void Time::Advance(double dt, bool paused) {
  double frame = std::clamp(dt, 0.0, kMaxFrameTime);
  unscaledDeltaTime = frame;
  deltaTime = paused ? 0 : frame * timeScale;
  unscaledTime += unscaledDeltaTime;
  time += deltaTime;
  ++frameCount;
}

}  // namespace cakery
