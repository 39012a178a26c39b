/*
 * Runs the rolling stage from the board's entry to the start of the cutting stage. Start picks the
 * doll and launches EnterWork, which ends by opening the pin to touch. From there RollpinClick
 * grows the sheet's scale with a tween and RollpinUp cuts that tween short, so the scale itself
 * carries the progress from one hold to the next. The release that finds the sheet at full width
 * launches PondantComp, which clears the board and activates the cutting stage of the doll chosen
 * in Start.
 */
#include "flavour/PondantMake.h"

#include "flow/AdTimer.h"
#include "flow/DollVariant.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kPondantBoardSpot{0, -3.26f, 0};
const Vec3 kPondantRolledScale{PondantMake::kFullWidthScaleX, 1.12f, 0};
const Vec3 kPondantPinAway{11, 2, 0};
constexpr float kPondantBoardAwayX = -11;
constexpr float kPondantJumpHeight = 1;
constexpr float kPondantMoveSeconds = 0.5f;
}  // namespace

void PondantMake::Describe(ClassBuilder<PondantMake>& c) {
  c.Field("RollingPin", &PondantMake::RollingPin)
      .Field("Board", &PondantMake::Board)
      .Field("Pondant", &PondantMake::Pondant)
      .Field("RollingPinPos", &PondantMake::RollingPinPos)
      .Field("RollingIndi", &PondantMake::RollingIndi)
      .Field("RollingMode", &PondantMake::RollingMode)
      .Field("CuttingMode", &PondantMake::CuttingMode)
      .Field("YellowCuttingMode", &PondantMake::YellowCuttingMode)
      .Field("BlueCuttingMode", &PondantMake::BlueCuttingMode)
      .Field("Yellow2CuttingMode", &PondantMake::Yellow2CuttingMode)
      .Field("RollingAnim", &PondantMake::RollingAnim)
      .Field("RollingPinCol", &PondantMake::RollingPinCol)
      .Field("RollingPinSound", &PondantMake::RollingPinSound)
      .Field("EnterSound", &PondantMake::EnterSound)
      .Field("PinkPondant", &PondantMake::PinkPondant)
      .Field("YellowPondant", &PondantMake::YellowPondant)
      .Field("BluePondant", &PondantMake::BluePondant)
      .Field("Yellow2Pondant", &PondantMake::Yellow2Pondant)
      .Field("PondantSp", &PondantMake::PondantSp)
      .Handler("RollpinClick", &PondantMake::RollpinClick)
      .Handler("RollpinUp", &PondantMake::RollpinUp);
}

void PondantMake::Start() {
  AdTimer::ADShow = false;
  // Read once: the picture now and the cutting stage later are always the same doll.
  variant_ = DollVariant::Current("PondantMake");
  PondantSp->image = PictureOf(variant_);
  StartSequence(EnterWork());
}

StepSequence PondantMake::EnterWork() {
  tweens().JumpLocal(*Board, kPondantBoardSpot, kPondantJumpHeight, 1, kPondantMoveSeconds);
  EnterSound->Play();
  co_await Wait(0.5);
  // The marker's local position is used in the pin's own local space, so both need matching
  // parents for the pin to land on the marker.
  tweens().JumpLocal(*RollingPin, RollingPinPos->transform.localPosition, kPondantJumpHeight, 1, kPondantMoveSeconds);
  co_await Wait(0.5);
  RollingPinCol->SetEnabled(true);
  RollingIndi->SetActive(true);
}

void PondantMake::RollpinClick() {
  // Refuses a press during a hold, which would start a second scale tween, and a press after the
  // sheet is finished.
  if (rolling_ || rolled_) return;
  rolling_ = true;
  RollingIndi->SetActive(false);
  RollingAnim->SetEnabled(true);
  // Each hold rolls on from the width the last one reached, at the same pace.
  tweens().ScaleTo(*Pondant, kPondantRolledScale, kRollingSpeed).SetSpeedBased();
  RollingPinSound->Play();
}

void PondantMake::RollpinUp() {
  // Ignores a release whose press was refused, so PondantComp can't start twice.
  if (!rolling_) return;
  rolling_ = false;
  RollingAnim->SetEnabled(false);
  RollingPinSound->Stop();
  // Stops the stretch where it stands; left running, it would reach full width without the pin
  // being held.
  tweens().Kill(*Pondant);
  // Only a hold that lasted to the end of its stretch reaches the full width.
  if (Pondant->transform.localScale.x < kFullWidthScaleX) {
    RollingIndi->SetActive(true);
    return;
  }
  rolled_ = true;
  RollingPinCol->SetEnabled(false);
  StartSequence(PondantComp());
}

StepSequence PondantMake::PondantComp() {
  tweens().JumpLocal(*RollingPin, kPondantPinAway, kPondantJumpHeight, 1, kPondantMoveSeconds);
  co_await Wait(0.5);
  tweens().MoveLocalX(*Board, kPondantBoardAwayX, kPondantMoveSeconds);
  co_await Wait(0.5);
  // The stage is looked up from the stored variant; an unset reference activates nothing, yet the
  // rolling stage is still hidden.
  if (GameObject* stage = CuttingStageOf(variant_)) stage->SetActive(true);
  RollingMode->SetActive(false);
}

const std::string& PondantMake::PictureOf(int variant) const {
  switch (variant) {
    case DollVariant::kYellow: return YellowPondant;
    case DollVariant::kBlue: return BluePondant;
    case DollVariant::kYellow2: return Yellow2Pondant;
    // Current returns only the four known dolls, so this case stands for pink.
    default: return PinkPondant;
  }
}

GameObject* PondantMake::CuttingStageOf(int variant) const {
  switch (variant) {
    case DollVariant::kYellow: return YellowCuttingMode.Get();
    case DollVariant::kBlue: return BlueCuttingMode.Get();
    case DollVariant::kYellow2: return Yellow2CuttingMode.Get();
    default: return CuttingMode.Get();
  }
}

}  // namespace cakery
