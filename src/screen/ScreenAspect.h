#pragma once

#include <string>

namespace cakery {

class Device;

// The screen's shape as the layouts look it up: width over height to the hundredth, so a 1920x1080 phone reads
// 1.78 and a 2048x1536 tablet 1.33.
class ScreenAspect {
 public:
  static float Of(int widthPx, int heightPx);
  static float Of(const Device& device);
  // The log line a scene writes as it fits itself to the screen: "Screen aspect 1.78".
  static std::string LogLine(float aspect);
  // Tablets close to 4:3 (an iPad reads 1.33): they get the roomier tablet layout.
  static bool IsNearlyFourThree(float aspect) { return aspect >= 1.3f && aspect < 1.4f; }
};

}  // namespace cakery
