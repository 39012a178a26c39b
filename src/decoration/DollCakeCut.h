#pragma once

#include "platform/animation/TransformAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The doll cake's cutting: the stacked cake slides in, the knife jumps beside it, and one press cuts the top off;
// the knife and the cut-off part fly to either side, the plate leaves and the dress shaping opens.
class DollCakeCut : public Script {
 public:
  static constexpr const char* kNextScene = "3.BlueDollDressShape";
  static constexpr double kCutSeconds = 6;
  static constexpr float kPlateOutWorldX = -13;

  Ref<GameObject> Plate2;                // the plate with the stacked cake
  Ref<GameObject> Knife;                 // the cutting knife
  Ref<GameObject> UpperPart;             // the part of the cake that is cut off
  Ref<GameObject> CutIndi;               // shows where the cut goes
  Ref<GameObject> KnifeIndi;             // points at the knife
  Ref<BoxCollider2D> KnifeCol;           // the knife's touch area; off until the knife is in place
  Ref<TransformAnimator> KnifeAnim;      // the knife sawing through the cake; off until the press
  Ref<SoundSource> EnterSound;           // played when the plate slides in
  Ref<SoundSource> CutSound;             // played during the cut

  // Runs the entry sequence when the cutting mode comes up.
  void Start() override;
  // The press on the knife: the cut runs, and the knife takes no further press.
  void KnifeOnDown();

  bool Cutting() const { return cutting_; }

  static void Describe(ClassBuilder<DollCakeCut>& c);

 private:
  StepSequence Entry();
  StepSequence KnifeWork();

  bool cutting_ = false;
};

}  // namespace cakery
