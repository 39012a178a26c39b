#pragma once

#include "platform/core/Event.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Turns a press and its release on this object's collider into the scene's events.
class OnDown : public Script {
 public:
  Event OnClick;  // raised when the pointer is pressed on the object
  Event OnUp;     // raised when that press is released, wherever the pointer is

  void OnPointerDown(const PointerEvent&) override { OnClick.Invoke(); }
  void OnPointerUp(const PointerEvent&) override { OnUp.Invoke(); }

  static void Describe(ClassBuilder<OnDown>& c) { c.Field("OnClick", &OnDown::OnClick).Field("OnUp", &OnDown::OnUp); }
};

}  // namespace cakery
