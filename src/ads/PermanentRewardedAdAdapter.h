#pragma once

#include "platform/core/Event.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A control that unlocks content for good with one rewarded ad. Its object's name is both the placement and the
// store key of its unlock mark (1 once unlocked), so an object named after a cake that progression has reached
// counts as unlocked too.
class PermanentRewardedAdAdapter : public Script {
 public:
  Event OnRewardComplete;  // raised when the reward is earned, and at start when already unlocked

  void Start() override;
  // Asks for a rewarded ad; the reward stores the mark, then raises OnRewardComplete.
  void CallRewardedAd();

  static void Describe(ClassBuilder<PermanentRewardedAdAdapter>& c);
};

}  // namespace cakery
