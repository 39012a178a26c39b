/*
 * Finishes the creaming without loading a scene: the knife leaves, the second layer drops on, the
 * plate slides out, and the creaming objects are swapped for the cutting ones.
 */
#include "decoration/DollCreamOnCake.h"

#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kDollCreamKnifeAway{10, 2.54f, 0};
constexpr float kDollCreamKnifeJumpHeight = 1;
}  // namespace

void DollCreamOnCake::Describe(ClassBuilder<DollCreamOnCake>& c) {
  DescribeKnifeScene(c);
  c.Field("CakeBake2", &DollCreamOnCake::CakeBake2)
      .Field("CreamingMode", &DollCreamOnCake::CreamingMode)
      .Field("CuttingMode", &DollCreamOnCake::CuttingMode)
      .Field("LayerSound", &DollCreamOnCake::LayerSound);
}

StepSequence DollCreamOnCake::OnNextScene() {
  co_await Wait(0.5);

  tweens().JumpLocal(*Knife, kDollCreamKnifeAway, kDollCreamKnifeJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  CakeBake2->SetActive(true);
  tweens().MoveLocalY(*CakeBake2, kLayerLandY, 0.5f).SetEase(Ease::OutBounce);
  if (LayerSound) LayerSound->Play();
  // The drop takes 0.5 s of this, so the stacked cake rests for 0.3 s before the plate moves.
  co_await Wait(0.8);

  tweens().MoveLocalX(*Plate, kPlateOutX, 0.5f);
  co_await Wait(0.5);

  // The creaming mode holds this script: the switch is the last thing it does.
  CuttingMode->SetActive(true);
  CreamingMode->SetActive(false);
}

}  // namespace cakery
