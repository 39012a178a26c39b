#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"

namespace cakery {

// One corner of a triangle: where on the screen (pixels, y down), where in the picture (0..1), and its tint.
struct DrawVertex {
  Vec2 position;
  Vec2 uv;
  Color color;

  friend bool operator==(const DrawVertex&, const DrawVertex&) = default;
};

// A copy of an erase mask's cells as they were when drawn; the drawer copies them again only when they change.
struct MaskImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> cells;  // row by row from the top: 255 shows the picture, 0 hides it
  uint64_t revision = 0;
  uint64_t source = 0;  // the same for every copy taken from one mask
};

// A label laid out in a box on the screen.
struct TextRun {
  std::string text;
  int pixelSize = 0;
  std::string alignment = "center";  // "left", "center" or "right"; vertically always centred
  bool bold = false;
  Rect box;  // screen pixels

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// One thing to draw: triangles over a picture (or in flat colours), or a label.
struct DrawItem {
  enum class Kind { Triangles, Text };
  Kind kind = Kind::Triangles;
  std::string image;  // asset path; empty draws the triangles in their vertex colours
  Vec2 imagePixels;   // the size of the whole picture on the screen, so it is rasterised sharp
  std::vector<DrawVertex> vertices;
  std::vector<int> indices;               // three per triangle
  std::shared_ptr<const MaskImage> mask;  // multiplies the picture's alpha, over the picture's own area
  bool maskMirrored = false;              // the picture is flipped but its mask is not
  TextRun text;
  Color textColor;

  // The same picture drawn the same way; masks count as the same while they hold the same cells.
  friend bool operator==(const DrawItem& a, const DrawItem& b);
};

// A whole frame, back to front, in screen pixels.
struct DrawList {
  int width = 0;
  int height = 0;
  Color background{0.98f, 0.93f, 0.86f, 1};
  std::vector<DrawItem> items;

  friend bool operator==(const DrawList&, const DrawList&) = default;
};

inline bool operator==(const DrawItem& a, const DrawItem& b) {
  const bool sameMask = a.mask == b.mask || (a.mask && b.mask && a.mask->source == b.mask->source &&
                                             a.mask->revision == b.mask->revision);
  return a.kind == b.kind && a.image == b.image && a.imagePixels == b.imagePixels && a.vertices == b.vertices &&
         a.indices == b.indices && sameMask && a.maskMirrored == b.maskMirrored && a.text == b.text &&
         a.textColor == b.textColor;
}

}  // namespace cakery
