#pragma once

namespace cakery {

// What the game believes about the device it runs on.
class Device {
 public:
  int screenWidth = 1920;
  int screenHeight = 1080;
  int dpi = 320;
  int memoryMb = 4096;
  bool online = true;
  bool keepAwake = false;
};

}  // namespace cakery
