/*
 * Plays the sugar step as two timed sequences. Awake starts the entry, which enables the box's
 * collider and shows the hint once the box has landed; a press then starts the pour, which turns
 * both off. The first press sets pouring_, which is never cleared, so one object pours once. From
 * press to OnComplete takes 0.5 + 0.2 + 2.2 + 0.5 + 0.4 = 3.8 seconds.
 */
#include "baking/SugarController.h"

#include "flow/Vibration.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
constexpr int kDoneVibrationMs = 10;
}

void SugarController::Describe(ClassBuilder<SugarController>& c) {
  c.Field("BowlSugar", &SugarController::BowlSugar)
      .Field("SugarBox", &SugarController::SugarBox)
      .Field("SugarPos", &SugarController::SugarPos)
      .Field("ExiPos", &SugarController::ExiPos)
      .Field("SugarPar", &SugarController::SugarPar)
      .Field("Indi", &SugarController::Indi)
      .Field("_SugarBox", &SugarController::SugarBoxArea)
      .Field("OnComplete", &SugarController::OnComplete)
      .Field("DropSound", &SugarController::DropSound)
      .Field("EnterSound", &SugarController::EnterSound)
      .Handler("OnSugarDown", &SugarController::OnSugarDown);
}

void SugarController::Awake() { StartSequence(SugarEnter()); }

StepSequence SugarController::SugarEnter() {
  tweens().JumpLocal(*SugarBox, SugarPos->transform.localPosition, 1, 1, 0.5f);
  EnterSound->Play();
  co_await Wait(0.5);
  // A scene that left the box touchable may have had it tapped already; the pour keeps it off.
  if (pouring_) co_return;
  SugarBoxArea->SetEnabled(true);
  Indi->SetActive(true);
}

void SugarController::OnSugarDown() {
  if (pouring_) return;
  // Set before the sequence starts, so a second press is refused even while the collider still
  // accepts touches.
  pouring_ = true;
  StartSequence(SugarPour());
}

StepSequence SugarController::SugarPour() {
  SugarBoxArea->SetEnabled(false);
  Indi->SetActive(false);
  tweens().RotateLocal(*SugarBox, Vec3{0, 0, 110}, 0.5f).SetEase(Ease::InBounce);
  co_await Wait(0.5);
  DropSound->Play();
  SugarPar->Play();
  // Lets the sugar fall for a moment before the heap starts to grow.
  co_await Wait(0.2);
  tweens().ScaleTo(*BowlSugar, 1.0f, 2.2f);
  co_await Wait(2.2);
  DropSound->Stop();
  SugarPar->Stop();
  tweens().RotateLocal(*SugarBox, Vec3{0, 0, 0}, 0.5f).SetEase(Ease::OutBack);
  co_await Wait(0.5);
  tweens().JumpLocal(*SugarBox, ExiPos->transform.localPosition, 1, 1, 0.5f);
  // Shorter than the 0.5-second jump, so completion is announced while the box is still leaving.
  co_await Wait(0.4);
  Vibration::Vibrate(store(), kDoneVibrationMs);
  OnComplete.Invoke();
}

}  // namespace cakery
