#pragma once

#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// After a delay, moves its object to a spot once, or back and forth for ever (Ping_Pong).
class Do_Move_Helper : public Script {
 public:
  bool Ping_Pong = false;
  float time = 1;   // seconds of the move
  float Delay = 0;  // seconds before it
  Vec3 Item_Move;   // local position to move to

  void Start() override;

  static void Describe(ClassBuilder<Do_Move_Helper>& c);

 private:
  StepSequence MoveLater();
};

}  // namespace cakery
