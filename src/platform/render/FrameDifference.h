#pragma once

#include <functional>
#include <optional>

#include "platform/core/RectTransform.h"
#include "platform/render/DrawList.h"

namespace cakery {

// Where two frames differ on the screen, so only that part is drawn again.
class FrameDifference {
 public:
  // Where a label is drawn (screen pixels), as only the renderer knows from its font.
  using LabelBounds = std::function<Rect(const DrawItem& label)>;

  // The screen area (pixels, y down, whole pixels, clipped to the screen) covering every item that moved, changed,
  // came or went, with a pixel's margin for smoothed edges; an empty rect when the frames are the same. No value
  // when the whole screen must be drawn: another screen size or background, or a label that changed with no
  // labelBounds to tell where it is drawn.
  static std::optional<Rect> ChangedArea(const DrawList& before, const DrawList& after,
                                         const LabelBounds& labelBounds = {});
  // The area grown until it cuts through no item but the backdrops (items over most of the screen): a stretched
  // picture cut by a clip is sampled a hair off at the cut, which shows as a seam in its outline.
  static Rect WithWholeItems(Rect area, const DrawList& frame);
  // The pixels an item's triangles touch, before the margin.
  static Rect Bounds(const DrawItem& item);
};

}  // namespace cakery
