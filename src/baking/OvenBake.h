#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace cakery {

// The script of the oven scene. So far it holds only what the ad panel's AnimCom calls; the scene's behaviour,
// its fields and its handlers come with the scene itself.
class OvenBake : public Script {
 public:
  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool OvenAd;
  // The running script, while its scene is up; empty otherwise.
  static Ref<OvenBake> instance;

  void Awake() override;
  // Hides the scene's ad panel and carries on with the scene after the break; comes with the scene.
  void AfterAdOvenContinue();
};

}  // namespace cakery
