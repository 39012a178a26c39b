#pragma once

#include <string>

namespace cakery {

class Device;

// How wide the screen is for its height, in hundredths (a half goes to the even hundredth), so phones of nearly the
// same shape get the same layout.
class ScreenAspect {
 public:
  static float Of(int widthPx, int heightPx);
  static float Of(const Device& device);
  // What the log says when a scene fits itself to the screen: "Screen aspect 1.78".
  static std::string LogLine(float aspect);
  // Tablets shaped about like 4:3 (1.30 up to 1.39), which get the roomier tablet layout.
  static bool IsNearlyFourThree(float aspect) { return aspect >= 1.3f && aspect < 1.4f; }
};

}  // namespace cakery
