#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A scene event's switch that stops an object's shaped touch area from taking touches.
class ofpoly : public Script {
 public:
  Ref<GameObject> ob;

  // Disables the polygon touch area of ob.
  void polo();

  static void Describe(ClassBuilder<ofpoly>& c);
};

}  // namespace cakery
