#include "screen/ScreenAspect.h"

#include <cmath>
#include <cstdio>

#include "platform/core/Device.h"

namespace cakery {

float ScreenAspect::Of(int widthPx, int heightPx) {
  if (heightPx <= 0) return 0;
  const float ratio = static_cast<float>(widthPx) / static_cast<float>(heightPx);
  // In double, so a shape lying exactly between two hundredths (9:8) comes out the same on every phone.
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
