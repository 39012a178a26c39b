#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace cakery {

// A picture read back from a PNG, so screenshots can be checked pixel by pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // row by row from the top, four bytes a pixel

  // The PNG at path, or nothing when it cannot be read.
  static std::optional<RgbaImage> Load(const std::string& path);
  // The pixel's colour, 0..1 a channel; transparent black outside the picture.
  Color At(int x, int y) const;
};

}  // namespace cakery
