/*
 * Converts pixels to inches through the dpi, then requires both a large enough diagonal and a
 * squat enough shape.
 */
#include "screen/TabletDetector.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Device.h"

namespace cakery {

bool TabletDetector::IsTablet(const Device& device) {
  return IsTablet(device.screenWidth, device.screenHeight, device.dpi);
}

bool TabletDetector::IsTablet(int widthPx, int heightPx, int dpi) {
  // A missing size or dpi counts as no tablet, which also keeps zero out of the divisions below.
  if (dpi <= 0 || widthPx <= 0 || heightPx <= 0) return false;
  const double widthInches = static_cast<double>(widthPx) / dpi;
  const double heightInches = static_cast<double>(heightPx) / dpi;
  const double diagonal = std::sqrt(widthInches * widthInches + heightInches * heightInches);
  // Whole-number division: 1920x1200 gives 1 and passes, 2000x1000 gives 2 and fails.
  const int shape = std::max(widthPx, heightPx) / std::min(widthPx, heightPx);
  return diagonal > kMinDiagonalInches && shape < 2;
}

}  // namespace cakery
