#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/sequence/StepSequence.h"

namespace cakery {

class BoxCollider2D;
class SoundSource;
class SpriteRenderer;
class TransformAnimator;

// The doll cakes' first stage: the board with a ball of fondant in the doll's colour jumps in, the rolling pin
// follows, and the player holds the pin, hold after hold, until the sheet is rolled to its full width. The pin
// and the board then leave and the doll's own cutting stage takes over.
class PondantMake : public Script {
 public:
  static constexpr float kFullWidthScaleX = 1.55f;
  static constexpr float kRollingSpeed = 0.25f;  // scale units per second while the pin is held

  Ref<GameObject> RollingPin;
  Ref<GameObject> Board;
  Ref<GameObject> Pondant;        // the fondant sheet: its scale is how far it is rolled
  Ref<GameObject> RollingPinPos;  // marker: its local position is where the pin lands
  Ref<GameObject> RollingIndi;
  Ref<GameObject> RollingMode;  // everything of the rolling stage, hidden once it is done
  Ref<GameObject> CuttingMode;  // the four dolls' cutting stages, all inactive until rolling is done
  Ref<GameObject> YellowCuttingMode;
  Ref<GameObject> BlueCuttingMode;
  Ref<GameObject> Yellow2CuttingMode;
  Ref<TransformAnimator> RollingAnim;  // runs only while the pin is held
  Ref<BoxCollider2D> RollingPinCol;
  Ref<SoundSource> RollingPinSound;
  Ref<SoundSource> EnterSound;
  std::string PinkPondant;  // the fondant pictures, one per doll
  std::string YellowPondant;
  std::string BluePondant;
  std::string Yellow2Pondant;
  Ref<SpriteRenderer> PondantSp;

  // No interstitial is due anywhere in the doll line's first scene; the board and the pin come in.
  void Start() override;
  // The pin is held: the sheet stretches on from where it stands.
  void RollpinClick();
  // The pin is let go: the sheet keeps its width, and the stage finishes once it is fully rolled.
  void RollpinUp();

  bool Rolling() const { return rolling_; }
  bool Rolled() const { return rolled_; }
  int Variant() const { return variant_; }

  static void Describe(ClassBuilder<PondantMake>& c);

 private:
  StepSequence EnterWork();
  StepSequence PondantComp();
  const std::string& PictureOf(int variant) const;
  GameObject* CuttingStageOf(int variant) const;

  int variant_ = 0;
  bool rolling_ = false;
  bool rolled_ = false;
};

}  // namespace cakery
