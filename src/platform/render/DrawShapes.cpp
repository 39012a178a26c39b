/*
 * Turns rectangles, four-cornered pictures and labels into draw items. Each builder returns a
 * fresh item that holds its own vertices and indices, already in screen pixels. Plain quads use
 * two triangles, while the radial fill and the rounded panel list a centre and then edge points
 * clockwise, which AddFan joins into triangles.
 */
#include "platform/render/DrawShapes.h"

#include <algorithm>
#include <cmath>

namespace cakery {

namespace {

Vec2 PointIn(Rect r, Vec2 uv) { return {r.x + uv.x * r.w, r.y + uv.y * r.h}; }

// The indices are fixed at 0 to 3, so the item must have no vertices yet. Position and picture
// coordinate come from the same uv, so a partial fill crops the picture instead of squeezing it.
void AddRectQuad(DrawItem& item, Rect r, Vec2 uvMin, Vec2 uvMax, Color color) {
  Vec2 uvs[4] = {uvMin, {uvMax.x, uvMin.y}, uvMax, {uvMin.x, uvMax.y}};
  for (Vec2 uv : uvs) item.vertices.push_back({PointIn(r, uv), uv, color});
  item.indices.insert(item.indices.end(), {0, 1, 2, 0, 2, 3});
}

// The point where a ray from the centre at this angle (clockwise from straight up) leaves the unit square.
Vec2 SquareEdgeAt(float radians) {
  Vec2 d{std::sin(radians), -std::cos(radians)};
  // Stretches the direction until its longer axis reaches half a side. At 45 degrees both axes are
  // 0.707, so reach is 0.707 and the point is (1, 0), the top right corner.
  float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
  return {0.5f + d.x * reach, 0.5f + d.y * reach};
}
}  // namespace

// Sums the cross products of neighbouring corners. With y down, a 2 by 1 rectangle listed
// clockwise gives 4, and mirroring it gives -4.
float DrawShapes::DoubleArea(const std::array<Vec2, 4>& c) {
  float sum = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 a = c[i], b = c[(i + 1) % 4];
    sum += a.x * b.y - b.x * a.y;
  }
  return sum;
}

DrawItem DrawShapes::Quad(std::string image, const std::array<Vec2, 4>& corners, Color color, bool flipX) {
  DrawItem item;
  item.image = std::move(image);
  // Measured along the top and left edges, so a rotated picture still gets its true size.
  item.imagePixels = {(corners[1] - corners[0]).Length(), (corners[3] - corners[0]).Length()};
  float left = flipX ? 1.0f : 0.0f;
  float right = 1.0f - left;
  Vec2 uvs[4] = {{left, 0}, {right, 0}, {right, 1}, {left, 1}};
  for (int i = 0; i < 4; ++i) item.vertices.push_back({corners[i], uvs[i], color});
  item.indices = {0, 1, 2, 0, 2, 3};
  return item;
}

DrawItem DrawShapes::FilledRect(std::string image, Rect rect, Color color, UIImage::FillMethod method, float fill) {
  DrawItem item;
  item.image = std::move(image);
  item.imagePixels = {rect.w, rect.h};
  fill = std::clamp(fill, 0.0f, 1.0f);
  // Nothing to show: the item goes back without triangles.
  if (fill <= 0) return item;
  switch (method) {
    case UIImage::FillMethod::Horizontal: AddRectQuad(item, rect, {0, 0}, {fill, 1}, color); break;
    // Screen y runs down, so a fill of 0.25 starts at v = 0.75 and covers the bottom quarter.
    case UIImage::FillMethod::Vertical: AddRectQuad(item, rect, {0, 1 - fill}, {1, 1}, color); break;
    case UIImage::FillMethod::Radial: {
      if (fill >= 1) {
        AddRectQuad(item, rect, {0, 0}, {1, 1}, color);
        break;
      }
      // A fan from the centre along the rectangle's edge, with a point at every corner the sweep passes.
      float sweep = fill * 2 * kPi;
      item.vertices.push_back({PointIn(rect, {0.5f, 0.5f}), {0.5f, 0.5f}, color});
      auto add = [&](float angle) {
        Vec2 uv = SquareEdgeAt(angle);
        item.vertices.push_back({PointIn(rect, uv), uv, color});
      };
      add(0);
      // Without these points the fan would cut across the corners. A fill of 0.5 sweeps to pi and
      // passes two of them: five vertices, three triangles.
      for (float corner : {0.25f * kPi, 0.75f * kPi, 1.25f * kPi, 1.75f * kPi})
        if (corner < sweep) add(corner);
      add(sweep);
      AddFan(item, 0);
      break;
    }
  }
  return item;
}

DrawItem DrawShapes::RoundedRect(Rect rect, float radius, Color color) {
  DrawItem item;
  // Half the shorter side is the limit, beyond which opposite corner arcs would overlap.
  radius = std::clamp(radius, 0.0f, std::min(rect.w, rect.h) * 0.5f);
  item.vertices.push_back({rect.Center(), {}, color});
  constexpr int kSteps = 6;
  Vec2 centres[4] = {{rect.x + rect.w - radius, rect.y + radius},
                     {rect.x + rect.w - radius, rect.y + rect.h - radius},
                     {rect.x + radius, rect.y + rect.h - radius},
                     {rect.x + radius, rect.y + radius}};
  // Corners clockwise from the top right, each a quarter circle starting straight up from its centre.
  for (int c = 0; c < 4; ++c)
    for (int s = 0; s <= kSteps; ++s) {
      // For c = 1 and s = 3 this is 1.5 quarter turns, 135 degrees, pointing down and right.
      float a = (static_cast<float>(c) + static_cast<float>(s) / kSteps) * 0.5f * kPi;
      item.vertices.push_back({{centres[c].x + std::sin(a) * radius, centres[c].y - std::cos(a) * radius}, {}, color});
    }
  // AddFan does not wrap round, so the first edge point is repeated to close the outline.
  item.vertices.push_back(item.vertices[1]);
  AddFan(item, 0);
  return item;
}

DrawItem DrawShapes::Text(TextRun run, Color color) {
  DrawItem item;
  item.kind = DrawItem::Kind::Text;
  item.text = std::move(run);
  item.textColor = color;
  return item;
}

void DrawShapes::AddFan(DrawItem& item, size_t first) {
  for (size_t i = first + 1; i + 1 < item.vertices.size(); ++i)
    item.indices.insert(item.indices.end(), {static_cast<int>(first), static_cast<int>(i), static_cast<int>(i + 1)});
}

}  // namespace cakery
