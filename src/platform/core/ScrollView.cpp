/*
 * Scrolls the content by following a held pointer. A press inside the viewport starts tracking and
 * records the starting scroll; once the pointer passes the slop, tracking becomes a drag, and
 * releasing resets both. While dragging, each call recomputes the position from the press point
 * rather than adding steps, so errors do not build up.
 */
#include "platform/core/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "platform/input/Input.h"

namespace cakery {

namespace {

bool Inside(const Rect& r, Vec2 p) { return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h; }

}  // namespace

float ScrollView::MaxScroll() const {
  auto viewport = gameObject().GetComponent<RectTransform>();
  if (!content || !viewport || !engine()) return 0;
  const Device& device = engine()->device;
  // Content 900 high in a viewport 600 high can scroll 300; content that fits gives 0.
  float hidden = content->CanvasRect(device).h - viewport->CanvasRect(device).h;
  return std::max(0.0f, hidden);
}

void ScrollView::Animate(double) {
  Engine* e = engine();
  auto viewport = gameObject().GetComponent<RectTransform>();
  if (!e || !viewport || !content) return;
  Input& input = e->input();
  if (!input.PointerHeld()) {
    tracking_ = dragging_ = false;
    return;
  }
  if (!tracking_) {
    if (!input.PointerDown() || !Inside(viewport->ScreenRect(e->device), input.PressScreen())) return;
    tracking_ = true;
    startScroll_ = content->anchoredPosition.y;
  }
  float movedPixels = input.PointerScreen().y - input.PressScreen().y;
  if (!dragging_ && std::fabs(movedPixels) < kDragSlopPixels) return;
  // Runs once per drag, before dragging_ is set. The press point remains readable afterwards,
  // which the next frames rely on.
  if (!dragging_) input.CancelClick();
  dragging_ = true;
  Canvas* canvas = viewport->RootCanvas();
  // Pointer travel is in pixels but anchors are in canvas units: moving up 40 pixels at factor 2
  // adds 20 units.
  float pixelsPerUnit = canvas ? canvas->ScaleFactor(e->device) : 1.0f;
  // Screen y grows downwards while canvas y grows upwards: a finger moving up lifts the list.
  content->anchoredPosition.y = std::clamp(startScroll_ - movedPixels / pixelsPerUnit, 0.0f, MaxScroll());
}

}  // namespace cakery
