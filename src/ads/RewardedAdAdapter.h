#pragma once

#include <string>

#include "platform/core/Event.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A control that unlocks content for one rewarded ad: every use costs a new ad, nothing is remembered.
class RewardedAdAdapter : public Script {
 public:
  std::string PlacementName;  // the rewarded ad's placement
  Event OnRewardComplete;     // raised once the player has earned the reward

  // Asks for a rewarded ad; OnRewardComplete is raised only when the reward is earned.
  void CallRewardedAd();

  static void Describe(ClassBuilder<RewardedAdAdapter>& c);
};

}  // namespace cakery
