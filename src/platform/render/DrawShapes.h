#pragma once

#include <array>
#include <string>

#include "platform/core/Math.h"
#include "platform/core/RectTransform.h"
#include "platform/core/UIImage.h"
#include "platform/render/DrawList.h"

namespace cakery {

// Builds the triangles of the shapes the game draws: pictures on four corners, filled UI images, rounded panels.
class DrawShapes {
 public:
  // The picture stretched over four screen corners in the order top left, top right, bottom right, bottom left.
  static DrawItem Quad(std::string image, const std::array<Vec2, 4>& corners, Color color, bool flipX = false);
  // A screen rectangle showing fill (0..1) of its picture: from the left, from the bottom, or clockwise from the top.
  static DrawItem FilledRect(std::string image, Rect rect, Color color, UIImage::FillMethod method, float fill);
  // A flat panel with round corners.
  static DrawItem RoundedRect(Rect rect, float radius, Color color);
  // A label in a screen box.
  static DrawItem Text(TextRun run, Color color);

  // Twice the signed area of the corners; near zero when the picture is edge-on or scaled to nothing.
  static float DoubleArea(const std::array<Vec2, 4>& corners);

 private:
  static void AddFan(DrawItem& item, size_t first);
};

}  // namespace cakery
