#pragma once

#include <optional>

#include "platform/core/RectTransform.h"
#include "platform/render/DrawList.h"

namespace cakery {

// Where two frames differ on the screen, so only that part is drawn again.
class FrameDifference {
 public:
  // The screen area (pixels, y down, whole pixels, clipped to the screen) covering every item that moved, changed,
  // came or went, with a pixel's margin for smoothed edges; an empty rect when the frames are the same. No value
  // when the whole screen must be drawn: another screen size or background, items added or removed, or a label
  // that changed.
  static std::optional<Rect> ChangedArea(const DrawList& before, const DrawList& after);
  // The pixels an item's triangles touch, before the margin.
  static Rect Bounds(const DrawItem& item);
};

}  // namespace cakery
