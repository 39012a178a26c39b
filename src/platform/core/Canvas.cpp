/*
 * Derives a canvas's scale and pixel height from the device's screen.
 */
#include "platform/core/Canvas.h"

#include <cmath>

#include "platform/core/Device.h"

namespace cakery {

float Canvas::ScaleFactor(const Device& device) const {
  float w = std::log2(static_cast<float>(device.screenWidth) / referenceResolution.x);
  float h = std::log2(static_cast<float>(AreaHeight(device)) / referenceResolution.y);
  // Blending the exponents balances opposite changes: width doubled (w = 1), height halved (h =
  // -1) and match 0.5 give 2^0 = 1.
  return std::pow(2.0f, w + (h - w) * matchWidthOrHeight);
}

int Canvas::AreaHeight(const Device& device) const {
  return overBannerStrip ? device.screenHeight : device.GameHeight();
}

}  // namespace cakery
