#pragma once

namespace cakery {

class Device;

// Tells tablets from phones by the screen's physical size and shape, for layouts that want to know.
class TabletDetector {
 public:
  static constexpr double kMinDiagonalInches = 6.5;

  // More than 6.5 inches across and the long side less than twice the short side (in whole numbers).
  static bool IsTablet(const Device& device);
  static bool IsTablet(int widthPx, int heightPx, int dpi);
};

}  // namespace cakery
