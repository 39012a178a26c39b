/*
 * Lets the player roll the cream down in as many presses as it takes. Entry first calls
 * ChooseCream, which sets the cream, reference bone, threshold and doll number that the later
 * steps read. PinDown and PinUp then switch the rolling animator on and off, and progress lives in
 * the bone's height, which is tested only on release. Once it is low enough, shaped_ closes both
 * handlers and Completing takes the cream away on the plate and opens the doll's decoration scene.
 */
#include "decoration/DollDressShape.h"

#include <string>

#include "flow/AdTimer.h"
#include "flow/DollVariant.h"
#include "flow/SceneHandoff.h"
#include "platform/core/Log.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kDressCreamOnCake{0.052f, -1.257f, 0};
const Vec3 kDressPinReady{0.58f, 2.02f, 0};
const Vec3 kDressPinAway{13, 2.02f, 0};
constexpr float kDressJumpHeight = 1.5f;
}  // namespace

void DollDressShape::Describe(ClassBuilder<DollDressShape>& c) {
  c.Field("Pin", &DollDressShape::Pin)
      .Field("Plate", &DollDressShape::Plate)
      .Field("SelectedBone", &DollDressShape::SelectedBone)
      .Field("SelectedCream", &DollDressShape::SelectedCream)
      .Field("AllBones", &DollDressShape::AllBones)
      .Field("AllYellowBones", &DollDressShape::AllYellowBones)
      .Field("AllBlueBones", &DollDressShape::AllBlueBones)
      .Field("AllYellow2Bones", &DollDressShape::AllYellow2Bones)
      .Field("PinCol", &DollDressShape::PinCol)
      .Field("PinIndi", &DollDressShape::PinIndi)
      .Field("PinkCream", &DollDressShape::PinkCream)
      .Field("BlueCream", &DollDressShape::BlueCream)
      .Field("YellowCream", &DollDressShape::YellowCream)
      .Field("Yellow2Cream", &DollDressShape::Yellow2Cream)
      .Field("DollShapeAnim", &DollDressShape::DollShapeAnim)
      .Field("Bone4_Val", &DollDressShape::Bone4_Val)
      .Field("EnterSound", &DollDressShape::EnterSound)
      .Field("RollingSound", &DollDressShape::RollingSound)
      .Handler("PinDown", &DollDressShape::PinDown)
      .Handler("PinUp", &DollDressShape::PinUp);
}

// The table is indexed by doll number in the order pink, yellow, blue, second yellow. ThresholdOf
// and the arrays in ChooseCream use the same order, so a new doll has to be added at the same
// place in all of them. An unknown number falls back to pink instead of reading outside the table.
const char* DollDressShape::NextSceneOf(int variant) {
  static const char* const kDecorations[DollVariant::kCount] = {"4.PinkDollDecor", "5.YellowDollDecor",
                                                                 "6.BlueDollDecor", "5.Yellow2DollDecor"};
  return kDecorations[DollVariant::IsKnown(variant) ? variant : DollVariant::kPink];
}

float DollDressShape::ThresholdOf(int variant) {
  static const float kThresholds[DollVariant::kCount] = {kPinkThreshold, kYellowThreshold, kBlueThreshold,
                                                         kYellow2Threshold};
  return kThresholds[DollVariant::IsKnown(variant) ? variant : DollVariant::kPink];
}

void DollDressShape::Start() { StartSequence(Entry()); }

void DollDressShape::ChooseCream() {
  // The arrays below are indexed with this number unchecked, so it has to lie between 0 and kCount
  // - 1.
  variant_ = DollVariant::Current("DollDressShape");
  const std::vector<Ref<GameObject>>* bones[DollVariant::kCount] = {&AllBones, &AllYellowBones, &AllBlueBones,
                                                                   &AllYellow2Bones};
  Ref<GameObject> creams[DollVariant::kCount] = {PinkCream, YellowCream, BlueCream, Yellow2Cream};
  const std::vector<Ref<GameObject>>& chosenBones = *bones[variant_];
  // An empty list is only logged, and SelectedBone keeps whatever the scene file gave it, which
  // PinUp then measures.
  if (chosenBones.empty())
    Log::Warning("DollDressShape: no bones for doll cake " + std::to_string(variant_));
  else
    SelectedBone = chosenBones.front();
  // This replaces any threshold set in the scene file.
  Bone4_Val = ThresholdOf(variant_);
  SelectedCream = creams[variant_];
  SelectedCream->SetActive(true);
  // Pink is the one cream switched off here, so the other unchosen creams have to be inactive in
  // the scene already.
  if (variant_ != DollVariant::kPink) PinkCream->SetActive(false);
}

StepSequence DollDressShape::Entry() {
  ChooseCream();

  Plate->SetActive(true);
  EnterSound->Play();
  tweens().MoveLocalX(*Plate, 0, 0.5f);
  co_await Wait(0.5);

  SelectedCream->SetActive(true);
  tweens().JumpLocal(*SelectedCream, kDressCreamOnCake, kDressJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  Pin->SetActive(true);
  tweens().JumpLocal(*Pin, kDressPinReady, kDressJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  PinCol->SetEnabled(true);
  PinIndi->SetActive(true);
}

void DollDressShape::PinDown() {
  if (shaped_) return;
  PinIndi->SetActive(false);
  RollingSound->Play();
  DollShapeAnim->SetEnabled(true);
}

void DollDressShape::PinUp() {
  if (shaped_) return;
  RollingSound->Stop();
  DollShapeAnim->SetEnabled(false);
  // Lower means flatter, and reaching the threshold exactly counts as done. For pink, at 0.58, a
  // bone at 0.7 brings the hint back for another press, while one at 0.58 or 0.5 finishes the
  // dress.
  if (SelectedBone->transform.localPosition.y > Bone4_Val) {
    PinIndi->SetActive(true);
    return;
  }
  // Latched before the pin flies off, so presses and releases during its flight change nothing and
  // Completing starts once.
  shaped_ = true;
  tweens().JumpLocal(*Pin, kDressPinAway, kDressJumpHeight, 1, 0.5f);
  StartSequence(Completing());
}

StepSequence DollDressShape::Completing() {
  co_await Wait(0.5);

  // The cream becomes the plate's child so that the single slide below carries both.
  SelectedCream->SetParent(Plate.Get(), true);
  tweens().MoveLocalX(*Plate, kPlateOutX, 0.5f);
  co_await Wait(0.5);

  // Set before the scene opens, so the ad is already due when the decoration comes up.
  AdTimer::ADShow = true;
  SceneHandoff::OpenMarked(*this, NextSceneOf(variant_));
}

}  // namespace cakery
