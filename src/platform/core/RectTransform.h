#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cakery {

class Canvas;
class Device;

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
  Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  friend bool operator==(Rect, Rect) = default;
};

// Placement of a UI element inside its parent's rectangle, as anchors, pivot and an anchored offset.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};

  // The canvas this element is laid out in, or nullptr outside any canvas.
  Canvas* RootCanvas() const;
  // The rectangle in canvas units, origin at the canvas's bottom left, y up; object scales included.
  Rect CanvasRect(const Device& device) const;
  // The rectangle on the screen in pixels, origin at the top left, y down.
  Rect ScreenRect(const Device& device) const;

 private:
  Rect LayOut(const Device& device, Vec2& cumulativeScale) const;
};

}  // namespace cakery
