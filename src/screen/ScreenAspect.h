#pragma once

#include <string>

namespace cakery {

class Device;

// The screen's shape as the fitters read it: width over height, rounded to two decimals, ties to even.
class ScreenAspect {
 public:
  static float Of(int widthPx, int heightPx);
  static float Of(const Device& device);
  // The diagnostic line the fitters write: "Screen aspect 1.78".
  static std::string LogLine(float aspect);
  // The 4:3 tablets' band, 1.3 up to but not including 1.4.
  static bool IsFourThreeClass(float aspect) { return aspect >= 1.3f && aspect < 1.4f; }
};

}  // namespace cakery
