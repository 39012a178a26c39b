/*
 * Takes the caramel from lighting the stove to pouring it into the bowl. Taps start timed
 * sequences, and a sequence ends by enabling the next touch area or activating the next object.
 * Stirring is the exception: SpectulaDown and SpectulaUp start and stop the progress, and the
 * alpha of CaramelSp decides when it is done. The one-way flags stoveLit_, plateTipped_,
 * caramelDone_ and panPoured_ keep a finished step from running again.
 */
#include "flavour/CaramelMaking.h"

#include "flow/AdTimer.h"
#include "flow/SceneHandoff.h"
#include "flow/Vibration.h"
#include "platform/animation/FrameAnimator.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {
const Vec3 kCaramelPlateTilt{0, 0, 64};
// A local position under the butter's first parent, not under the pan, so it is valid until
// cheesePlate_Work moves the butter to FryPan.
const Vec3 kButterIntoPan{-6.94f, 0.67f, 0};
const Vec3 kButterFallTilt{0, 0, -59.57f};
const Vec3 kCaramelPlateAway{10, 2, 0};
const Vec3 kCaramelSpatulaAway{10, 4, 0};
const Vec3 kPanOffTheStove{1.31f, 0.65f, 0};
constexpr float kStoveAwayX = -20;
const Vec3 kCaramelPanPourTilt{0, 0, 60};
const Vec3 kCaramelPanAway{11, 0.65f, 0};
constexpr float kCaramelBowlAwayX = -10;
}  // namespace

void CaramelMaking::Describe(ClassBuilder<CaramelMaking>& c) {
  c.Field("StoveBtn", &CaramelMaking::StoveBtn)
      .Field("CaramelSp", &CaramelMaking::CaramelSp)
      .Field("StoveOn", &CaramelMaking::StoveOn)
      .Field("StoveOff", &CaramelMaking::StoveOff)
      .Field("StoveIndii", &CaramelMaking::StoveIndii)
      .Field("SmokePar", &CaramelMaking::SmokePar)
      .Field("CheeseIndi", &CaramelMaking::CheeseIndi)
      .Field("SugarController", &CaramelMaking::SugarController)
      .Field("SpectulaIndi", &CaramelMaking::SpectulaIndi)
      .Field("FryPan2", &CaramelMaking::FryPan2)
      .Field("PanIndi", &CaramelMaking::PanIndi)
      .Field("Caramel2Anim", &CaramelMaking::Caramel2Anim)
      .Field("CaramelCanvas", &CaramelMaking::CaramelCanvas)
      .Field("BtnCol", &CaramelMaking::BtnCol)
      .Field("CheesePlateCol", &CaramelMaking::CheesePlateCol)
      .Field("SpectulaCol", &CaramelMaking::SpectulaCol)
      .Field("frypan2", &CaramelMaking::frypan2)
      .Field("FryPan", &CaramelMaking::FryPan)
      .Field("frypanPos", &CaramelMaking::frypanPos)
      .Field("PlatePos", &CaramelMaking::PlatePos)
      .Field("CheesePlate", &CaramelMaking::CheesePlate)
      .Field("Cheese", &CaramelMaking::Cheese)
      .Field("MeltedCheese", &CaramelMaking::MeltedCheese)
      .Field("SpectulaPos", &CaramelMaking::SpectulaPos)
      .Field("Spectula", &CaramelMaking::Spectula)
      .Field("BowlSugar", &CaramelMaking::BowlSugar)
      .Field("Stove", &CaramelMaking::Stove)
      .Field("Bowl", &CaramelMaking::Bowl)
      .Field("Pan2Caramel", &CaramelMaking::Pan2Caramel)
      .Field("InBowlCaramel", &CaramelMaking::InBowlCaramel)
      .Field("SpectulaAnim", &CaramelMaking::SpectulaAnim)
      .Field("CaramelAnim", &CaramelMaking::CaramelAnim)
      .Field("StoveBtnSound", &CaramelMaking::StoveBtnSound)
      .Field("EnterSound", &CaramelMaking::EnterSound)
      .Field("DropButterSound", &CaramelMaking::DropButterSound)
      .Field("FireSound", &CaramelMaking::FireSound)
      .Field("PourCream", &CaramelMaking::PourCream)
      .Field("MixSound", &CaramelMaking::MixSound)
      .Field("FrySound", &CaramelMaking::FrySound)
      .Field("StopVibrate", &CaramelMaking::StopVibrate)
      .Field("CaramelBar", &CaramelMaking::CaramelBar)
      .Handler("OnStoveOn", &CaramelMaking::OnStoveOn)
      .Handler("cheesePlate_Click", &CaramelMaking::cheesePlate_Click)
      .Handler("SpectulaEnter", &CaramelMaking::SpectulaEnter)
      .Handler("SpectulaDown", &CaramelMaking::SpectulaDown)
      .Handler("SpectulaUp", &CaramelMaking::SpectulaUp)
      .Handler("Pan2Click", &CaramelMaking::Pan2Click)
      .Handler("Loopibration", &CaramelMaking::Loopibration);
}

// Clears any interstitial still due from earlier, as the flag is static and outlives a scene.
void CaramelMaking::Start() { AdTimer::ADShow = false; }

void CaramelMaking::OnStoveOn() {
  // The flag is tested as well as the collider being switched off, so repeated presses in one
  // frame light the stove once.
  if (stoveLit_) return;
  stoveLit_ = true;
  StoveBtnSound->Play();
  BtnCol->SetEnabled(false);
  StoveBtn->image = StoveOn;
  StoveIndii->SetActive(false);
  SmokePar->SetActive(true);
  StartSequence(OnNextWork());
  FireSound->Play();
  Vibration::Vibrate(store(), kStoveVibrationMs);
}

// Counted from lighting the stove, the pan starts its jump at 1.5 s and lands at 2.2 s, the plate
// lands at 2.5 s, and the plate can then be tapped.
StepSequence CaramelMaking::OnNextWork() {
  co_await Wait(1.5);
  FryPan->SetActive(true);
  tweens().JumpLocal(*FryPan, frypanPos->transform.localPosition, 2, 1, 0.7f);
  EnterSound->Play();
  co_await Wait(0.5);
  CheesePlate->SetActive(true);
  tweens().JumpLocal(*CheesePlate, PlatePos->transform.localPosition, 1.1f, 1, 0.5f);
  co_await Wait(0.5);
  CheeseIndi->SetActive(true);
  CheesePlateCol->SetEnabled(true);
}

void CaramelMaking::cheesePlate_Click() {
  if (plateTipped_) return;
  plateTipped_ = true;
  StartSequence(cheesePlate_Work());
}

StepSequence CaramelMaking::cheesePlate_Work() {
  CheeseIndi->SetActive(false);
  CheesePlateCol->SetEnabled(false);
  tweens().RotateLocal(*CheesePlate, kCaramelPlateTilt, 0.5f).SetEase(Ease::OutBounce);
  // Just under the 0.5 s tilt, so the butter starts to slide as the plate finishes tipping.
  co_await Wait(0.49);
  tweens().MoveLocal(*Cheese, kButterIntoPan, 0.5f);
  tweens().RotateLocal(*Cheese, kButterFallTilt, 0.5f);
  co_await Wait(0.5);
  DropButterSound->Play();
  // Done after the fall has ended, because a change of parent during it would give the local
  // target another meaning.
  Cheese->SetParent(FryPan.Get(), true);
  tweens().RotateLocal(*Cheese, {0, 0, 0}, 0.3f);
  co_await Wait(0.3);
  tweens().RotateLocal(*CheesePlate, {0, 0, 0}, 0.3f);
  co_await Wait(0.3);
  tweens().JumpLocal(*CheesePlate, kCaramelPlateAway, 1.1f, 1, 0.5f);
  co_await Wait(0.5);
  FrySound->Play();
  tweens().ScaleTo(*Cheese, 0.0f, 3);
  tweens().ScaleTo(*MeltedCheese, 1.0f, 3);
  // The butter shrinks and the melted butter grows over the same 3 s; the extra 0.5 s lets the
  // frying sound run on before the sugar step opens.
  co_await Wait(3.5);
  FrySound->Stop();
  SugarController->SetActive(true);
}

void CaramelMaking::SpectulaEnter() {
  Spectula->SetActive(true);
  tweens().JumpLocal(*Spectula, SpectulaPos->transform.localPosition, 1.1f, 1, 0.5f);
  // The sequence waits as long as the jump above, so the spatula is in place before it can be
  // touched.
  StartSequence(SpectulaWork());
}

StepSequence CaramelMaking::SpectulaWork() {
  co_await Wait(0.5);
  SpectulaCol->SetEnabled(true);
  SpectulaIndi->SetActive(true);
  CaramelCanvas->SetActive(true);
}

void CaramelMaking::SpectulaDown() {
  // Ignores a second press during a hold, which would start the tweens and the pulse twice, and
  // any press once the caramel is done.
  if (stirring_ || caramelDone_) return;
  stirring_ = true;
  // Cleared before Loopibration, which passes it to the pulse; the last release left it true.
  StopVibrate = false;
  Loopibration();
  SpectulaIndi->SetActive(false);
  SpectulaAnim->SetEnabled(true);
  CaramelAnim->SetEnabled(true);
  // Each hold takes up the colour and the bar from where the last one left them.
  tweens().Fade(*CaramelSp, 1, kCaramelColourPerSecond).SetSpeedBased();
  // With a speed-based tween the time depends on what is left: from 0.6 the bar needs 0.4 /
  // kBarFillPerSecond seconds. It shows progress but does not decide when stirring ends.
  tweens().FillTo(*CaramelBar, 1, kBarFillPerSecond).SetSpeedBased();
  MixSound->Play();
}

void CaramelMaking::Loopibration() { stirPulse_.Start(*this, StopVibrate, kStirPulseMs); }

void CaramelMaking::SpectulaUp() {
  // A release without a press that counted is ignored, so FinishCaramel cannot run a second time.
  if (!stirring_) return;
  stirring_ = false;
  StopStirring();
  // Completion is tested on release, so holding on after full colour keeps the stirring going. The
  // tweens are stopped first, which keeps the alpha from moving on; 0.99 still asks for another
  // hold, and 1 finishes.
  if (CaramelSp->color.a < 1) {
    SpectulaIndi->SetActive(true);
    return;
  }
  FinishCaramel();
}

// Undoes what SpectulaDown started. Kill must leave the alpha and the fill where they are, since
// the next hold carries on from those values.
void CaramelMaking::StopStirring() {
  StopVibrate = true;
  tweens().Kill(*CaramelSp);
  tweens().Kill(*CaramelBar);
  CaramelAnim->SetEnabled(false);
  SpectulaAnim->SetEnabled(false);
  MixSound->Stop();
}

void CaramelMaking::FinishCaramel() {
  // Blocks further presses from here on, ahead of the touch area being switched off below.
  caramelDone_ = true;
  Cheese->SetActive(false);
  MeltedCheese->SetActive(false);
  BowlSugar->SetActive(false);
  SpectulaCol->SetEnabled(false);
  tweens().JumpLocal(*Spectula, kCaramelSpatulaAway, 1.1f, 1, 0.5f);
  StartSequence(CaramelWork());
  CaramelCanvas->SetActive(false);
}

StepSequence CaramelMaking::CaramelWork() {
  co_await Wait(1.5);
  // The pan leaves its parent before it moves, so kPanOffTheStove is measured without one and the
  // pan is not carried along by a parent that slides away.
  FryPan->SetParent(nullptr, true);
  Spectula->SetActive(false);
  tweens().JumpLocal(*FryPan, kPanOffTheStove, 1.1f, 1, 0.5f);
  StoveBtn->image = StoveOff;
  SmokePar->SetActive(false);
  co_await Wait(0.1);
  FireSound->Stop();
  tweens().MoveLocalX(*Stove, kStoveAwayX, 0.6f);
  co_await Wait(0.5);
  FryPan2->SetActive(true);
  // The pan was sent off 0.6 s ago and its jump takes 0.5 s, so it is at rest when FryPan2
  // replaces it.
  FryPan->SetActive(false);
  tweens().MoveLocalX(*Bowl, 0, 0.6f);
  EnterSound->Play();
  // Longer than the bowl's 0.6 s slide, so the pan cannot be tapped before the bowl is in place.
  co_await Wait(0.7);
  frypan2->SetEnabled(true);
  PanIndi->SetActive(true);
}

void CaramelMaking::Pan2Click() {
  // Later presses stop here, before a second Pan2Work could tilt and empty the pan again.
  if (panPoured_) return;
  panPoured_ = true;
  StartSequence(Pan2Work());
}

StepSequence CaramelMaking::Pan2Work() {
  frypan2->SetEnabled(false);
  PanIndi->SetActive(false);
  tweens().RotateLocal(*FryPan2, kCaramelPanPourTilt, 0.5f).SetEase(Ease::InBounce);
  co_await Wait(0.5);
  PourCream->Play();
  Caramel2Anim->SetActive(true);
  co_await Wait(0.3);
  tweens().ScaleTo(*Pan2Caramel, 0.0f, 1.3f);
  tweens().ScaleTo(*InBowlCaramel, 1.0f, 2.5f);
  // As long as the bowl takes to fill; the pan is empty after 1.3 s, while the bowl goes on
  // filling.
  co_await Wait(2.5);
  PourCream->Stop();
  tweens().RotateLocal(*FryPan2, {0, 0, 0}, 0.3f);
  co_await Wait(0.3);
  tweens().JumpLocal(*FryPan2, kCaramelPanAway, 1.1f, 1, 0.5f);
  tweens().MoveLocalX(*Bowl, kCaramelBowlAwayX, 0.5f);
  // Lets the pan and the bowl, which leave together over 0.5 s, finish before the next scene
  // opens.
  co_await Wait(0.5);
  // The caramel line's interstitial waits for the cone: AdTimer::ADShow stays false here.
  SceneHandoff::OpenMarked(*this, kNextScene);
}

}  // namespace cakery
