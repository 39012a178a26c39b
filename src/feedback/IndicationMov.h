#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A hint that glides to a spot over and over (a hand sliding along the stroke to make), turning as it goes if asked.
class IndicationMov : public Script {
 public:
  Vec3 MovementPos;  // local position of each glide's end
  float Timer = 1;   // seconds a glide (and a turn) takes
  bool Rot = false;
  float Rotz = 0;  // local z angle, degrees, turned to when Rot is set

  void Start() override;

  static void Describe(ClassBuilder<IndicationMov>& c);
};

}  // namespace cakery
