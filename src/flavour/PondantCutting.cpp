/*
 * Plays one cutting stage as two timed sequences with a single tap between them. Start launches
 * EnterWork, which jumps the board and then the knife in and opens the knife to touch. KnifeClick
 * launches KnifeWork, which lifts the bones, sends the knife and the sheet away, lowers the bones
 * and opens the next scene. The tweens run on their own while a sequence waits, so each Wait has
 * to cover whatever movement the next step depends on.
 */
#include "flavour/PondantCutting.h"

#include "flow/SceneHandoff.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kCuttingBoardSpot{0, -3.096f, 0};
const Vec3 kCuttingKnifeSpot{1.764f, -2.161f, 0};
const Vec3 kCuttingKnifeAway{11, 2, 0};
constexpr float kCuttingSheetAwayX = -11;
constexpr float kCuttingJumpHeight = 1.5f;
constexpr float kCuttingBoneLiftSeconds = 0.4f;
constexpr float kCuttingBoneLowerSeconds = 0.2f;
}  // namespace

void PondantCutting::Describe(ClassBuilder<PondantCutting>& c) {
  c.Field("Board", &PondantCutting::Board)
      .Field("Knife", &PondantCutting::Knife)
      .Field("Pondant", &PondantCutting::Pondant)
      .Field("PondantPiece", &PondantCutting::PondantPiece)
      .Field("PondantIndi", &PondantCutting::PondantIndi)
      .Field("KnifeIndi", &PondantCutting::KnifeIndi)
      .Field("KnifeCol", &PondantCutting::KnifeCol)
      .Field("KnifeAnim", &PondantCutting::KnifeAnim)
      .Field("KnifeSp", &PondantCutting::KnifeSp)
      .Field("AllBones", &PondantCutting::AllBones)
      .Field("EnterSound", &PondantCutting::EnterSound)
      .Field("cutSound", &PondantCutting::cutSound)
      .Handler("KnifeClick", &PondantCutting::KnifeClick);
}

void PondantCutting::Start() { StartSequence(EnterWork()); }

StepSequence PondantCutting::EnterWork() {
  tweens().JumpLocal(*Board, kCuttingBoardSpot, kCuttingJumpHeight, 1, 0.5f);
  EnterSound->Play();
  co_await Wait(0.5);
  tweens().JumpLocal(*Knife, kCuttingKnifeSpot, kCuttingJumpHeight, 1, 0.5f);
  co_await Wait(0.5);
  KnifeCol->SetEnabled(true);
  KnifeIndi->SetActive(true);
  PondantIndi->SetActive(true);
}

void PondantCutting::KnifeClick() {
  // A second KnifeWork alongside the first would share boneIndex_ and upset both passes, so the
  // flag bars it as well as the touch area.
  if (cut_) return;
  cut_ = true;
  KnifeCol->SetEnabled(false);
  KnifeIndi->SetActive(false);
  KnifeAnim->SetEnabled(true);
  cutSound->Play();
  StartSequence(KnifeWork());
}

StepSequence PondantCutting::KnifeWork() {
  co_await Wait(0.3);
  // The piece comes free edge by edge, each lift ending as the next begins.
  for (boneIndex_ = 0; boneIndex_ < static_cast<int>(AllBones.size()); ++boneIndex_) {
    GameObject& bone = *AllBones[boneIndex_];
    tweens().MoveLocalY(bone, bone.transform.localPosition.y + kBoneLift, kCuttingBoneLiftSeconds);
    co_await Wait(0.4);
  }
  co_await Wait(0.2);
  KnifeAnim->SetEnabled(false);
  PondantIndi->SetActive(false);
  KnifeSp->sortingOrder = kKnifeLeavingOrder;
  tweens().JumpLocal(*Knife, kCuttingKnifeAway, kCuttingJumpHeight, 1, 0.5f);
  co_await Wait(0.5);
  // Has to come before the slide below, which would otherwise carry the piece off with the sheet.
  PondantPiece->SetParent(&gameObject(), true);
  tweens().MoveLocalX(*Pondant, kCuttingSheetAwayX, 0.4f).SetEase(Ease::InBounce);
  cutSound->Stop();
  co_await Wait(0.5);
  // The piece settles in a quick ripple, each edge starting a moment after the one before.
  for (boneIndex_ = 0; boneIndex_ < static_cast<int>(AllBones.size()); ++boneIndex_) {
    GameObject& bone = *AllBones[boneIndex_];
    // Counts down from the raised height, so the lift must have ended: a bone that rose from 1 to
    // 1.4 returns to 1.
    tweens().MoveLocalY(bone, bone.transform.localPosition.y - kBoneLift, kCuttingBoneLowerSeconds);
    co_await Wait(0.05);
  }
  // With the loop's last 0.05 s this gives the final bone 0.35 s, enough for its 0.2 s descent.
  co_await Wait(0.3);
  SceneHandoff::OpenMarked(*this, kNextScene);
}

}  // namespace cakery
