#pragma once

#include "decoration/DecorationEnding.h"

namespace cakery {

// The caramel cake's decoration scene. So far its ending: the medium-rectangle ad comes with the confetti and the
// end buttons straight after the ad break; its choices, which buzz, come with the scene itself.
class CaramelDecor : public DecorationEnding {
 public:
  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsCaramelCompleted;
  // The running script, while its scene is up; empty otherwise.
  static Ref<CaramelDecor> instance;
  // The caramel decoration's ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  CaramelDecor();
  void Awake() override;
  // Hides the ad panel and brings up the end buttons.
  void AfterAdCompleted();

  static void Describe(ClassBuilder<CaramelDecor>& c);
};

}  // namespace cakery
