#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// Holds a next button hidden for 1.5 s after it shows, then pops it in.
class NextBtnDelay : public Script {
 public:
  Ref<GameObject> NextBtn;

  void OnEnable() override;

  static void Describe(ClassBuilder<NextBtnDelay>& c);

 private:
  StepSequence PopIn();
};

}  // namespace cakery
