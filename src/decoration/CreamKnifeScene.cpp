/*
 * Plays the shared opening as one timed sequence, then gives the knife to the player by adding a
 * drag script to it. The end of the entry and the cream's completion can come in either order. Two
 * flags record which has happened, and whichever comes second starts the derived scene's way out,
 * so it starts once.
 */
#include "decoration/CreamKnifeScene.h"

#include "decoration/CreamKnifeDrag.h"
#include "platform/core/Collider2D.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kKnifeSceneBowlIn{0, 2.54f, 0};
const Vec3 kKnifeSceneBowlAway{10, 2.54f, 0};
const Vec3 kKnifeSceneKnifeRest{2.11f, 0, 0};
constexpr float kKnifeSceneBowlJumpHeight = 1;
constexpr float kKnifeSceneKnifeJumpHeight = 5;
constexpr float kKnifeSceneDipX = 4.15f;
constexpr float kKnifeSceneDipAngle = 99;
constexpr float kKnifeSceneRestAngle = 10;
constexpr int kKnifeSceneDips = 4;

Vec3 KnifeTurnedTo(const GameObject& o, float z) {
  Vec3 e = o.transform.localEulerAngles;
  return {e.x, e.y, z};
}
}  // namespace

void CreamKnifeScene::Start() { StartSequence(Entry()); }

StepSequence CreamKnifeScene::Entry() {
  tweens().MoveLocalX(*Plate, 0, 0.5f);
  PlateComingIn();
  co_await Wait(0.4);

  tweens().JumpLocal(*CreamBowl, kKnifeSceneBowlIn, kKnifeSceneBowlJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  tweens().MoveLocalX(*Knife, kKnifeSceneDipX, 0.3f).SetLoops(kKnifeSceneDips);
  tweens().RotateLocal(*Knife, KnifeTurnedTo(*Knife, kKnifeSceneDipAngle), 0.3f).SetLoops(kKnifeSceneDips);
  tweens().ScaleTo(*CreamKnife, 1, 0.7f);
  // Four dips of 0.3 s take 1.2 s, so they end before the jump below moves the same knife.
  co_await Wait(1.4);

  tweens().JumpLocal(*Knife, kKnifeSceneKnifeRest, kKnifeSceneKnifeJumpHeight, 1, 0.5f);
  tweens().RotateLocal(*Knife, KnifeTurnedTo(*Knife, kKnifeSceneRestAngle), 0.5f);
  co_await Wait(0.5);

  if (bowlLeaves_ == BowlLeaves::ByJump)
    tweens().JumpLocal(*CreamBowl, kKnifeSceneBowlAway, kKnifeSceneBowlJumpHeight, 1, 0.5f);
  else
    tweens().MoveLocal(*CreamBowl, kKnifeSceneBowlAway, 0.5f);
  // The bowl's exit is not waited for; the knife is handed over about 2.8 s into the entry.
  HandOverKnife();
}

void CreamKnifeScene::HandOverKnife() {
  // Detach only after the jump, whose target is local to the old parent, and before adding the
  // drag, which records the local position as its resting place.
  Knife->SetParent(nullptr, true);
  handedOver_ = true;
  // Cream finished by a bare finger before the knife was ready: the scene leaves as soon as its entry is over.
  if (completed_) {
    StartSequence(OnNextScene());
    return;
  }
  knifeDrag_ = &Knife->AddComponent<CreamKnifeDrag>();
}

void CreamKnifeScene::OnComplete() {
  if (completed_) return;
  completed_ = true;
  // During the entry only the flag is set; HandOverKnife reads it later.
  if (!handedOver_) return;
  if (CreamKnifeDrag* drag = knifeDrag_.Get()) drag->OnEnableFalse();
  knifeDrag_.Reset();
  // The knife's work is done: it flies off and takes no more touches.
  if (Ref<Collider2D> touch = Knife->GetComponent<Collider2D>()) touch->SetEnabled(false);
  StartSequence(OnNextScene());
}

}  // namespace cakery
