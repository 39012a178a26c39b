#include "screen/ScreenAspect.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Device.h"

namespace cakery {

float ScreenAspect::Of(int widthPx, int heightPx) {
  if (heightPx <= 0) return 0;
  const float ratio = static_cast<float>(widthPx) / static_cast<float>(heightPx);
  // Taken in double so that a shape falling exactly on a half (9:8 is 1.125) rounds the same way on every device.
  const double hundredths = std::nearbyint(static_cast<double>(ratio) * 100.0);
  return static_cast<float>(hundredths / 100.0);
}

float ScreenAspect::Of(const Device& device) { return Of(device.screenWidth, device.screenHeight); }

std::string ScreenAspect::LogLine(float aspect) {
  char text[32];
  std::snprintf(text, sizeof text, "Screen aspect %.2f", static_cast<double>(aspect));
  return text;
}

}  // namespace cakery
