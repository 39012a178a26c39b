#pragma once

#include <algorithm>
#include <cmath>

namespace cakery {

// What the game believes about the device it runs on.
class Device {
 public:
  // A phone banner's height, in density-independent units (160 of them to the inch).
  static constexpr int kBannerStripDp = 50;

  int screenWidth = 1920;
  int screenHeight = 1080;
  int dpi = 320;
  int memoryMb = 4096;
  bool online = true;
  bool keepAwake = false;
  int bannerStripDp = kBannerStripDp;  // 0 for a screen with no banner (the engine's own tests of the camera)

  // The strip along the bottom of the screen that belongs to the banner, in pixels: 50 dp, never more than a
  // quarter of the screen. The game draws and lays out its controls above it.
  int BannerStripPixels() const {
    const int strip = static_cast<int>(std::lround(bannerStripDp * dpi / 160.0));
    return std::clamp(strip, 0, screenHeight / 4);
  }
  // The height of the game's own part of the screen, above the banner strip.
  int GameHeight() const { return screenHeight - BannerStripPixels(); }
};

}  // namespace cakery
