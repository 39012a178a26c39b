/*
 * Works out where a UI element lies by recursing up to its canvas and applying anchors, offsets
 * and scales on the way back down. LayOut does this in canvas units with y up; ScreenRect then
 * converts the result to pixels with y down. Nothing is cached, so each call sees the current
 * transforms.
 */
#include "platform/core/RectTransform.h"

#include "platform/core/Canvas.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"

namespace cakery {

// The search starts at the object itself and stops at the nearest canvas; the hidden root is not
// searched.
Canvas* RectTransform::RootCanvas() const {
  for (GameObject* o = &gameObject(); o && !o->IsRoot(); o = o->parent())
    if (auto canvas = o->GetComponent<Canvas>()) return canvas.Get();
  return nullptr;
}

// scale is an output: the product of the local scales from below the canvas down to this element,
// which children need for their own offsets and sizes.
Rect RectTransform::LayOut(const Device& device, Vec2& scale) const {
  GameObject& self = gameObject();
  // A canvas object fills its whole area; its own anchors and local scale are ignored.
  if (auto canvas = self.GetComponent<Canvas>()) {
    float f = canvas->ScaleFactor(device);
    scale = {1, 1};
    return {0, 0, device.screenWidth / f, canvas->AreaHeight(device) / f};
  }
  Rect parentRect;
  scale = {1, 1};
  GameObject* parent = self.parent();
  if (parent && !parent->IsRoot()) {
    if (auto parentRt = parent->GetComponent<RectTransform>()) {
      parentRect = parentRt->LayOut(device, scale);
    } else if (Canvas* canvas = RootCanvas()) {
      float f = canvas->ScaleFactor(device);
      parentRect = {0, 0, device.screenWidth / f, canvas->AreaHeight(device) / f};
    }
  }
  Vec2 lo{parentRect.x + anchorMin.x * parentRect.w, parentRect.y + anchorMin.y * parentRect.h};
  Vec2 hi{parentRect.x + anchorMax.x * parentRect.w, parentRect.y + anchorMax.y * parentRect.h};
  // sizeDelta adds to the span between the anchors: anchors 0 and 1 in a parent 400 wide with a
  // delta of -20 give 380 at scale 1.
  Vec2 size{hi.x - lo.x + sizeDelta.x * scale.x, hi.y - lo.y + sizeDelta.y * scale.y};
  Vec2 reference{lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
  // The object's local position moves the element too, in its parent's canvas units (scripts that lay out
  // cards or slide panels move the transform).
  Vec3 moved = self.transform.localPosition;
  Vec2 pivotAt{reference.x + (anchoredPosition.x + moved.x) * scale.x,
               reference.y + (anchoredPosition.y + moved.y) * scale.y};
  Vec3 own = self.transform.localScale;
  // Applied after pivotAt is fixed, so the element grows around its pivot and its own scale does
  // not stretch its own offset.
  size = {size.x * own.x, size.y * own.y};
  scale = {scale.x * own.x, scale.y * own.y};
  return {pivotAt.x - pivot.x * size.x, pivotAt.y - pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::CanvasRect(const Device& device) const {
  Vec2 scale;
  return LayOut(device, scale);
}

Rect RectTransform::ScreenRect(const Device& device) const {
  Rect r = CanvasRect(device);
  Canvas* canvas = RootCanvas();
  float f = canvas ? canvas->ScaleFactor(device) : 1.0f;
  const float bottom = static_cast<float>(canvas ? canvas->AreaHeight(device) : device.GameHeight());
  // The flip uses the top edge: y 10, height 50, factor 2 and bottom 1000 give 1000 - 120 = 880.
  return {r.x * f, bottom - (r.y + r.h) * f, r.w * f, r.h * f};
}

}  // namespace cakery
