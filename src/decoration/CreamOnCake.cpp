/*
 * Plays the cream scene as two timed sequences, an entry and an exit, joined by the flags
 * handedOver_ and completed_. The entry ends in HandOverKnife, and OnComplete may come before or
 * after that; whichever of the two comes second starts the exit. Tweens are started and not
 * awaited, so the waits between them set the pace.
 */
#include "decoration/CreamOnCake.h"

#include "decoration/CreamKnifeDrag.h"
#include "flow/SceneHandoff.h"
#include "flow/Vibration.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kBowlIn{0, 2.54f, 0};
const Vec3 kAway{10, 2.54f, 0};
const Vec3 kKnifeRest{2.11f, 0, 0};
constexpr float kBowlJumpHeight = 1;
constexpr float kKnifeJumpHeight = 5;
constexpr float kDipX = 4.15f;
constexpr float kDipAngle = 99;
constexpr float kRestAngle = 10;
constexpr int kDips = 4;

// Replaces only the z angle and keeps x and y, so a rotation tween to the result turns the object
// about z alone.
Vec3 TurnedTo(const GameObject& o, float z) {
  Vec3 e = o.transform.localEulerAngles;
  return {e.x, e.y, z};
}
}  // namespace

void CreamOnCake::Describe(ClassBuilder<CreamOnCake>& c) {
  c.Field("CreamBowl", &CreamOnCake::CreamBowl)
      .Field("Knife", &CreamOnCake::Knife)
      .Field("CreamKnife", &CreamOnCake::CreamKnife)
      .Field("Plate", &CreamOnCake::Plate)
      .Field("sceneName", &CreamOnCake::sceneName)
      .Field("EnterSound", &CreamOnCake::EnterSound)
      .Handler("OnComplete", &CreamOnCake::OnComplete);
}

void CreamOnCake::Start() { StartSequence(Entry()); }

StepSequence CreamOnCake::Entry() {
  tweens().MoveLocalX(*Plate, 0, 0.5f);
  EnterSound->Play();
  co_await Wait(0.4);

  tweens().JumpLocal(*CreamBowl, kBowlIn, kBowlJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  // Four passes of 0.3 s take 1.2 s, so the 1.4 s wait below leaves 0.2 s before the knife jumps
  // back.
  tweens().MoveLocalX(*Knife, kDipX, 0.3f).SetLoops(kDips);
  tweens().RotateLocal(*Knife, TurnedTo(*Knife, kDipAngle), 0.3f).SetLoops(kDips);
  tweens().ScaleTo(*CreamKnife, 1, 0.7f);
  co_await Wait(1.4);

  tweens().JumpLocal(*Knife, kKnifeRest, kKnifeJumpHeight, 1, 0.5f);
  tweens().RotateLocal(*Knife, TurnedTo(*Knife, kRestAngle), 0.5f);
  co_await Wait(0.5);

  tweens().JumpLocal(*CreamBowl, kAway, kBowlJumpHeight, 1, 0.5f);
  HandOverKnife();
}

void CreamOnCake::HandOverKnife() {
  Knife->SetParent(nullptr, true);
  handedOver_ = true;
  // Cream finished by a bare finger before the knife was ready: the scene leaves as soon as its entry is over.
  if (completed_) {
    StartSequence(OnNextScene());
    return;
  }
  knifeDrag_ = &Knife->AddComponent<CreamKnifeDrag>();
}

void CreamOnCake::OnComplete() {
  if (completed_) return;
  completed_ = true;
  // An early completion stops here with completed_ already set; HandOverKnife then finds it and
  // starts the exit, so the exit starts once on either path.
  if (!handedOver_) return;
  // The drag ends before the exit starts, because the exit moves the same knife.
  if (CreamKnifeDrag* drag = knifeDrag_.Get()) drag->OnEnableFalse();
  knifeDrag_.Reset();
  StartSequence(OnNextScene());
}

StepSequence CreamOnCake::OnNextScene() {
  co_await Wait(0.5);

  tweens().JumpLocal(*Knife, kAway, kBowlJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  tweens().MoveLocalX(*Plate, 10, 0.3f);
  Vibration::Vibrate(store(), kExitVibrationMs);
  co_await Wait(0.3);

  SceneHandoff::OpenMarked(*this, sceneName);
}

}  // namespace cakery
