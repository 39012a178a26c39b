/*
 * Runs the cutting as two timed sequences joined by one press. Entry brings in the plate and the
 * knife and only then lets the knife be touched; KnifeOnDown latches cutting_ and starts
 * KnifeWork, which clears the pieces away and hands over to the next scene. Tweens are started and
 * not awaited, so the fixed waits between them set the pace and have to change along with the
 * tween lengths.
 */
#include "decoration/DollCakeCut.h"

#include "flow/SceneHandoff.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kCutKnifeReady{1.3f, 2.4f, 0};
const Vec3 kCutKnifeAway{13, 3, 0};
const Vec3 kCutUpperPartAway{-13, 3, 0};
constexpr float kCutKnifeInJumpHeight = 1.5f;
constexpr float kCutAwayJumpHeight = 2;
}  // namespace

void DollCakeCut::Describe(ClassBuilder<DollCakeCut>& c) {
  c.Field("Plate2", &DollCakeCut::Plate2)
      .Field("Knife", &DollCakeCut::Knife)
      .Field("UpperPart", &DollCakeCut::UpperPart)
      .Field("CutIndi", &DollCakeCut::CutIndi)
      .Field("KnifeIndi", &DollCakeCut::KnifeIndi)
      .Field("KnifeCol", &DollCakeCut::KnifeCol)
      .Field("KnifeAnim", &DollCakeCut::KnifeAnim)
      .Field("EnterSound", &DollCakeCut::EnterSound)
      .Field("CutSound", &DollCakeCut::CutSound)
      .Handler("KnifeOnDown", &DollCakeCut::KnifeOnDown);
}

void DollCakeCut::Start() { StartSequence(Entry()); }

StepSequence DollCakeCut::Entry() {
  tweens().MoveLocalX(*Plate2, 0, 0.5f);
  EnterSound->Play();
  co_await Wait(0.5);

  tweens().JumpLocal(*Knife, kCutKnifeReady, kCutKnifeInJumpHeight, 1, 0.5f);
  co_await Wait(0.5);

  KnifeCol->SetEnabled(true);
  KnifeIndi->SetActive(true);
  CutIndi->SetActive(true);
}

void DollCakeCut::KnifeOnDown() {
  // The collider is off after the first press; a call from elsewhere must not cut twice either.
  if (cutting_) return;
  cutting_ = true;
  KnifeCol->SetEnabled(false);
  KnifeIndi->SetActive(false);
  KnifeAnim->SetEnabled(true);
  CutSound->Play();
  StartSequence(KnifeWork());
}

StepSequence DollCakeCut::KnifeWork() {
  // The cut ends on this clock, not on the end of the animation, so kCutSeconds has to fit the
  // sawing.
  co_await Wait(kCutSeconds);

  CutIndi->SetActive(false);
  CutSound->Stop();
  KnifeAnim->SetEnabled(false);
  tweens().JumpLocal(*Knife, kCutKnifeAway, kCutAwayJumpHeight, 1, 0.5f);
  // Only the z angle turns back to 0; x and y keep the values the sawing left.
  Vec3 angles = Knife->transform.localEulerAngles;
  tweens().RotateLocal(*Knife, {angles.x, angles.y, 0}, 0.5f);
  // The top starts 0.2 s into the knife's 0.5 s flight, so the two overlap. The 0.8 s after it
  // covers its own 0.5 s jump and leaves 0.3 s of rest before the plate goes.
  co_await Wait(0.2);

  tweens().JumpLocal(*UpperPart, kCutUpperPartAway, kCutAwayJumpHeight, 1, 0.5f);
  co_await Wait(0.8);

  // The one world-space move of the scene: the plate leaves to the same screen x wherever its parent sits.
  Vec3 out = Plate2->transform.position();
  out.x = kPlateOutWorldX;
  tweens().MoveWorld(*Plate2, out, 0.5f);
  co_await Wait(0.5);

  SceneHandoff::OpenMarked(*this, kNextScene);
}

}  // namespace cakery
