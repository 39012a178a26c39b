#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A hint that swings to an angle and starts over (Yoyo set), or keeps turning the same way (a spinning ring).
class IndiRot : public Script {
 public:
  float zPos = 0;   // local z angle, degrees, of each turn's end
  float Timer = 1;  // seconds a turn takes
  bool Yoyo = true;

  void Start() override;

  static void Describe(ClassBuilder<IndiRot>& c);
};

}  // namespace cakery
