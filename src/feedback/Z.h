#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// Spins its object clockwise at a steady rate (a glowing ring round what to touch).
class Z : public Script {
 public:
  float speed = 0;       // the current angle, degrees; falls every frame
  float multiple = 200;  // degrees per second

  void Update() override;

  static void Describe(ClassBuilder<Z>& c);
};

}  // namespace cakery
