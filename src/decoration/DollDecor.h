#pragma once

#include "decoration/DecorationEnding.h"

namespace cakery {

// The doll cakes' decoration scenes, one script for the four of them. So far their ending: the plate shrinks
// away under the confetti, the medium-rectangle ad comes at once and the end buttons straight after the ad break;
// the doll, dress, stars and balls come with the scenes themselves.
class DollDecor : public DecorationEnding {
 public:
  static constexpr float kPlateEndY = -2.7f;
  static constexpr float kPlateEndScale = 0.24f;

  // The ad break is pending: set when the scene shows its ad panel, cleared when AnimCom takes it.
  static bool IsDollCompleted;
  // The running script, while its scene is up; empty otherwise.
  static Ref<DollDecor> instance;
  // The doll decoration's ad break, as the ad panel's AnimCom takes it.
  static AdBreak AdBreakPoint();

  Ref<GameObject> Plate;  // the plate with the cake; shrinks at completion

  DollDecor();
  void Awake() override;
  // Moves the plate down and shrinks it, then the shared completion.
  void CompleteScene() override;
  // Hides the ad panel and brings up the end buttons.
  void AfterAdCompleted();

  static void Describe(ClassBuilder<DollDecor>& c);
};

}  // namespace cakery
