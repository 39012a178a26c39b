#include "platform/render/FrameDifference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cakery {

namespace {

constexpr float kMarginPixels = 2;  // smoothed edges reach a little past the triangles

struct Box {
  float left = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::max();
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::lowest();

  bool Empty() const { return left > right || top > bottom; }
  void Add(Rect r) {
    left = std::min(left, r.x);
    top = std::min(top, r.y);
    right = std::max(right, r.x + r.w);
    bottom = std::max(bottom, r.y + r.h);
  }
};

}  // namespace

Rect FrameDifference::Bounds(const DrawItem& item) {
  Box box;
  for (const DrawVertex& v : item.vertices) box.Add({v.position.x, v.position.y, 0, 0});
  if (box.Empty()) return {};
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

std::optional<Rect> FrameDifference::ChangedArea(const DrawList& before, const DrawList& after) {
  if (before.width != after.width || before.height != after.height || !(before.background == after.background) ||
      before.items.size() != after.items.size())
    return std::nullopt;
  Box changed;
  for (size_t i = 0; i < after.items.size(); ++i) {
    const DrawItem& was = before.items[i];
    const DrawItem& is = after.items[i];
    if (was == is) continue;
    // A label may reach past its box by more than the margin: a changed label draws everything.
    if (was.kind == DrawItem::Kind::Text || is.kind == DrawItem::Kind::Text) return std::nullopt;
    changed.Add(Bounds(was));
    changed.Add(Bounds(is));
  }
  if (changed.Empty()) return Rect{};
  const float left = std::max(0.0f, std::floor(changed.left - kMarginPixels));
  const float top = std::max(0.0f, std::floor(changed.top - kMarginPixels));
  const float right = std::min(static_cast<float>(after.width), std::ceil(changed.right + kMarginPixels));
  const float bottom = std::min(static_cast<float>(after.height), std::ceil(changed.bottom + kMarginPixels));
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

}  // namespace cakery
