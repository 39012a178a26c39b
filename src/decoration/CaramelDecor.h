#pragma once

#include "platform/core/Ref.h"
#include "platform/core/Script.h"

namespace cakery {

// The script of the caramel cake's decoration scene: so far only what the ad panel's AnimCom calls. Its behaviour,
// fields and handlers come with the scene itself.
class CaramelDecor : public Script {
 public:
  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsCaramelCompleted;
  // The running script, while its scene is up; empty otherwise.
  static Ref<CaramelDecor> instance;

  void Awake() override;
  // Hides the scene's ad panel and carries on with the scene after the break; comes with the scene.
  void AfterAdCompleted();
};

}  // namespace cakery
