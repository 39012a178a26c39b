#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace cakery {

// The script of the strawberry cake's decoration scene: so far only what the ad panel's AnimCom calls. Its behaviour,
// fields and handlers come with the scene itself.
class StrawDecor : public Script {
 public:
  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsComplete;
  // The running script, while its scene is up; empty otherwise.
  static Ref<StrawDecor> instance;

  void Awake() override;
  // Hides the scene's ad panel and carries on with the scene after the break; comes with the scene.
  void AfterAdOnComplete();
};

}  // namespace cakery
