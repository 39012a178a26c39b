#pragma once

#include <string>

namespace cakery {

class Device;

// How wide the screen is for its height, rounded to two decimals, so phones whose shapes differ by a hair get the
// same layout.
class ScreenAspect {
 public:
  static float Of(int widthPx, int heightPx);
  static float Of(const Device& device);
  // Logged whenever a scene fits itself to the screen, e.g. "Screen aspect 1.78" on a 1920x1080 phone.
  static std::string LogLine(float aspect);
  // iPads and other tablets of about 4:3 have room to spare around the cake, so their layout spreads out.
  static bool IsNearlyFourThree(float aspect) { return aspect >= 1.3f && aspect < 1.4f; }
};

}  // namespace cakery
