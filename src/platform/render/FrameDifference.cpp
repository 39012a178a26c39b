/*
 * Finds the part of the screen to draw again between two frames. ChangedArea pairs up the items of
 * both draw lists, gathers the bounds of those that differ into one box, then pads it and rounds
 * it outwards to whole pixels. WithWholeItems takes such an area and widens it until no picture it
 * overlaps is cut, apart from backdrops and labels. Both rest on Bounds, and neither keeps
 * anything between calls.
 */
#include "platform/render/FrameDifference.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace cakery {

namespace {

constexpr float kMarginPixels = 2;  // smoothed edges reach a little past the triangles
// An item over more of the screen than this is a backdrop: drawing it whole would draw the whole screen.
constexpr float kBackdropShare = 0.6f;

// Starts inside out, with left above right, so the first Add sets all four sides and a box that
// was given nothing reads as empty. A single point is not empty, as its sides are equal.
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

// Each corner is added as a rectangle of no size. An item without vertices, such as a label, gives
// an empty rectangle at the origin.
Rect FrameDifference::Bounds(const DrawItem& item) {
  Box box;
  for (const DrawVertex& v : item.vertices) box.Add({v.position.x, v.position.y, 0, 0});
  if (box.Empty()) return {};
  return {box.left, box.top, box.right - box.left, box.bottom - box.top};
}

std::optional<Rect> FrameDifference::ChangedArea(const DrawList& before, const DrawList& after,
                                                 const LabelBounds& labelBounds) {
  if (before.width != after.width || before.height != after.height || !(before.background == after.background))
    return std::nullopt;
  Box changed;
  // A label may reach past its box by more than the margin: without its drawn size it draws everything.
  auto add = [&](const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Text) {
      changed.Add(Bounds(item));
      return true;
    }
    if (!labelBounds) return false;
    changed.Add(labelBounds(item));
    return true;
  };
  if (before.items.size() == after.items.size()) {
    // With equal counts, items are compared by position. A changed item adds its old place as well
    // as its new one, since the old picture has to be painted over too.
    for (size_t i = 0; i < after.items.size(); ++i)
      if (!(before.items[i] == after.items[i]) && !(add(before.items[i]) && add(after.items[i]))) return std::nullopt;
  } else {
    // Items came or went (a hint blinking, a popup): what lies between the frames' common start and end changed.
    const size_t shorter = std::min(before.items.size(), after.items.size());
    size_t same = 0;
    while (same < shorter && before.items[same] == after.items[same]) ++same;
    size_t sameAtEnd = 0;
    // Stopping at shorter - same keeps an item from counting in both runs. From A A to A A A the
    // front run takes two, nothing is left for the end run, and only the third A counts as
    // changed.
    while (sameAtEnd < shorter - same &&
           before.items[before.items.size() - 1 - sameAtEnd] == after.items[after.items.size() - 1 - sameAtEnd])
      ++sameAtEnd;
    for (const DrawList* frame : {&before, &after})
      for (size_t i = same; i + sameAtEnd < frame->items.size(); ++i)
        if (!add(frame->items[i])) return std::nullopt;
  }
  if (changed.Empty()) return Rect{};
  // Rounding outwards keeps partly covered pixels: a left side of 10.5 becomes 8, and a right side
  // of 20.2 becomes 23.
  const float left = std::max(0.0f, std::floor(changed.left - kMarginPixels));
  const float top = std::max(0.0f, std::floor(changed.top - kMarginPixels));
  const float right = std::min(static_cast<float>(after.width), std::ceil(changed.right + kMarginPixels));
  const float bottom = std::min(static_cast<float>(after.height), std::ceil(changed.bottom + kMarginPixels));
  // A change wholly off the screen has its sides crossed by the clipping, so there is nothing to
  // draw.
  if (right <= left || bottom <= top) return Rect{};
  return Rect{left, top, right - left, bottom - top};
}

Rect FrameDifference::WithWholeItems(Rect area, const DrawList& frame) {
  if (area.w <= 0 || area.h <= 0) return area;
  auto inside = [](const Rect& r, const Rect& a) {
    return r.x >= a.x && r.y >= a.y && r.x + r.w <= a.x + a.w && r.y + r.h <= a.y + a.h;
  };
  auto overlaps = [](const Rect& r, const Rect& a) {
    return r.x < a.x + a.w && a.x < r.x + r.w && r.y < a.y + a.h && a.y < r.y + r.h;
  };
  const Rect screen{0, 0, static_cast<float>(frame.width), static_cast<float>(frame.height)};
  // Widening the area for one item can make it cut another, so the items are gone through again
  // until a round adds nothing.
  for (bool grew = true; grew;) {
    grew = false;
    Box box;
    box.Add(area);
    for (const DrawItem& item : frame.items) {
      if (item.kind == DrawItem::Kind::Text) continue;  // labels are drawn at their own size, never stretched
      const Rect bounds = Bounds(item);
      // Only the visible part counts towards the backdrop share, so a huge picture that barely
      // reaches onto the screen is still taken in whole.
      const float onScreen = std::max(0.0f, std::min(bounds.x + bounds.w, screen.w) - std::max(bounds.x, 0.0f)) *
                             std::max(0.0f, std::min(bounds.y + bounds.h, screen.h) - std::max(bounds.y, 0.0f));
      if (onScreen > kBackdropShare * screen.w * screen.h || !overlaps(bounds, area) || inside(bounds, area)) continue;
      box.Add({bounds.x - kMarginPixels, bounds.y - kMarginPixels, bounds.w + 2 * kMarginPixels,
               bounds.h + 2 * kMarginPixels});
      grew = true;
    }
    if (!grew) break;
    const float left = std::max(0.0f, std::floor(box.left));
    const float top = std::max(0.0f, std::floor(box.top));
    const float right = std::min(screen.w, std::ceil(box.right));
    const float bottom = std::min(screen.h, std::ceil(box.bottom));
    const Rect wider{left, top, right - left, bottom - top};
    // A picture that hangs over the screen's edge never fits inside the clipped area and would ask
    // for more each round. Comparing the clipped result with the last one ends the loop.
    grew = !(wider == area);
    area = wider;
  }
  return area;
}

}  // namespace cakery
