#pragma once

#include <vector>

#include "platform/animation/TransformAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

// The doll's dress: a mound of cream in the doll's colour lands on the carved cake and the player holds the rolling
// pin to roll it down into a dress. Each release checks the cream's reference bone; once it is down to the doll's
// height the pin flies off, the plate takes the dress away and the doll's decoration opens, an ad break due there.
class DollDressShape : public Script {
 public:
  static constexpr float kPinkThreshold = 0.58f;
  static constexpr float kYellowThreshold = 0;
  static constexpr float kBlueThreshold = 0.3f;
  static constexpr float kYellow2Threshold = 0.3f;
  static constexpr float kPlateOutX = -12;

  Ref<GameObject> Pin;             // the rolling pin; jumps in, and away when the dress is done
  Ref<GameObject> Plate;           // slides in and out along its local x
  Ref<GameObject> SelectedBone;    // the chosen cream's reference bone; set at start from the doll
  Ref<GameObject> SelectedCream;   // the chosen cream; set at start from the doll
  std::vector<Ref<GameObject>> AllBones;         // the pink cream's bones; the first is its reference bone
  std::vector<Ref<GameObject>> AllYellowBones;   // the yellow cream's
  std::vector<Ref<GameObject>> AllBlueBones;     // the blue cream's
  std::vector<Ref<GameObject>> AllYellow2Bones;  // the second yellow cream's
  Ref<BoxCollider2D> PinCol;       // the pin's touch area; off until the pin is in place
  Ref<GameObject> PinIndi;         // the hint at the pin
  Ref<GameObject> PinkCream;
  Ref<GameObject> BlueCream;
  Ref<GameObject> YellowCream;
  Ref<GameObject> Yellow2Cream;
  Ref<TransformAnimator> DollShapeAnim;  // the rolling: pin and cream bones; runs only while enabled
  float Bone4_Val = 0;             // done when the reference bone's local y is at or below this
  Ref<SoundSource> EnterSound;     // played when the plate slides in
  Ref<SoundSource> RollingSound;   // played while the pin is held

  // The decoration scene each doll goes on to, by doll number.
  static const char* NextSceneOf(int variant);
  static float ThresholdOf(int variant);

  // Runs the entry sequence.
  void Start() override;
  // The press on the pin: the rolling runs.
  void PinDown();
  // The release: the rolling stops where it is, and the dress is done once the cream is rolled down far enough.
  void PinUp();

  bool Shaped() const { return shaped_; }

  static void Describe(ClassBuilder<DollDressShape>& c);

 private:
  void ChooseCream();
  StepSequence Entry();
  StepSequence Completing();

  int variant_ = 0;
  bool shaped_ = false;
};

}  // namespace cakery
