#pragma once

#include <string>

namespace cakery {

class Device;

// The screen's shape as the scenes lay themselves out by it: width over height in hundredths, so two phones a hair
// apart in shape show the cake the same way.
class ScreenAspect {
 public:
  static float Of(int widthPx, int heightPx);
  static float Of(const Device& device);
  // The line the log shows when a scene fits itself to the screen.
  static std::string LogLine(float aspect);
  // A squarer screen, as most tablets have: there is room around the cake, and the scenes spread their pieces out.
  static bool IsNearlyFourThree(float aspect) { return aspect >= 1.3f && aspect < 1.4f; }
};

}  // namespace cakery
