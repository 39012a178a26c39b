#pragma once

#include <string>

namespace cakery::testing {

// A screen the game is tried on: its size in pixels and its density.
struct TestScreen {
  int width, height, dpi;
  std::string Name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// A 4:3 tablet, a 16:10 tablet and three phones, from 16:9 to 2.22:1.
inline constexpr TestScreen kTestScreens[] = {
    {2048, 1536, 264}, {1280, 800, 160}, {1920, 1080, 440}, {2160, 1080, 400}, {2400, 1080, 400}};

}  // namespace cakery::testing
