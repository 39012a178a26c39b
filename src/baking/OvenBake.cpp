/*
 * Runs the oven scene as a chain in which one stage unlocks the next. Entry enables the door's
 * collider, the door press enables the mold's, and the mold press starts OvenWork, which ends in
 * AdDecision. From there, directly or after an ad break, control reaches AfterAdOvenContinue,
 * whose BakeTimer stops the oven and hands the scene off. The sequences wait for fixed times
 * matched to the tween lengths, not for the tweens themselves, so the two must be changed
 * together.
 */
#include "baking/OvenBake.h"

#include "ads/AdsRemoteSettings.h"
#include "ads/InSceneAdBreak.h"
#include "flow/AdTimer.h"
#include "flow/LevelMenager.h"
#include "flow/SceneHandoff.h"
#include "monetization/AdsManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Random.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

Ref<OvenBake> OvenBake::instance;
bool OvenBake::OvenAd = false;
// AfterAdOvenContinue overwrites this 4 with kTimerSeconds before starting BakeTimer, so the bake
// waits 1.2 seconds.
double OvenBake::bakeTimer = 4;

AdBreak OvenBake::AdBreakPoint() {
  // The callback looks the oven up when it runs instead of capturing it, so a break that ends with
  // no oven set does nothing.
  return {"OvenBake", &OvenAd, kPlacement, "Ad Showed Oven", [] {
            if (OvenBake* oven = instance.Get()) oven->AfterAdOvenContinue();
          }};
}

void OvenBake::Describe(ClassBuilder<OvenBake>& c) {
  c.Field("OvenDoor", &OvenBake::OvenDoor)
      .Field("CookedCake", &OvenBake::CookedCake)
      .Field("OldCake", &OvenBake::OldCake)
      .Field("TempIndi", &OvenBake::TempIndi)
      .Field("Open", &OvenBake::Open)
      .Field("Close", &OvenBake::Close)
      .Field("On", &OvenBake::On)
      .Field("_OvenDoor", &OvenBake::_OvenDoor)
      .Field("_CakeMold", &OvenBake::_CakeMold)
      .Field("CakeMold", &OvenBake::CakeMold)
      .Field("Fan", &OvenBake::Fan)
      .Field("Cooked_Cake", &OvenBake::Cooked_Cake)
      .Field("Knob", &OvenBake::Knob)
      .Field("OvenIndi", &OvenBake::OvenIndi)
      .Field("MoldIndi", &OvenBake::MoldIndi)
      .Field("GreenLight", &OvenBake::GreenLight)
      .Field("Temp", &OvenBake::Temp)
      .Field("TempSp", &OvenBake::TempSp)
      .Field("Clock", &OvenBake::Clock)
      .Field("AdSplash", &OvenBake::AdSplash)
      .Field("EnterSound", &OvenBake::EnterSound)
      .Field("CloseDoorSound", &OvenBake::CloseDoorSound)
      .Field("OpenDoorSound", &OvenBake::OpenDoorSound)
      .Field("OvenReadySound", &OvenBake::OvenReadySound)
      .Field("OvenWorkSound", &OvenBake::OvenWorkSound)
      .Handler("OvenDoorOpen", &OvenBake::OvenDoorOpen)
      .Handler("CakeMoldClick", &OvenBake::CakeMoldClick)
      .Handler("AfterAdOvenContinue", &OvenBake::AfterAdOvenContinue)
      .Handler("Loopibration", &OvenBake::Loopibration);
}

void OvenBake::Start() {
  instance = this;
  OvenAd = false;  // a break abandoned in an earlier visit must not take this one's panel
  StartSequence(Entry());
}

StepSequence OvenBake::Entry() {
  tweens().MoveLocalX(*CakeMold, 0, 0.5f);
  EnterSound->Play();
  co_await Wait(0.5);
  _OvenDoor->SetEnabled(true);
  OvenIndi->SetActive(true);
}

void OvenBake::OvenDoorOpen() {
  if (OvenDoor->image == Close) OvenDoor->image = Open;
  OpenDoorSound->Play();
  _OvenDoor->SetEnabled(false);
  OvenIndi->SetActive(false);
  MoldIndi->SetActive(true);
  _CakeMold->SetEnabled(true);
}

void OvenBake::CakeMoldClick() {
  StartSequence(OvenWork());
  MoldIndi->SetActive(false);
  _CakeMold->SetEnabled(false);
}

StepSequence OvenBake::OvenWork() {
  tweens().JumpLocal(*CakeMold, {0, 2.04f, 0}, 1, 1, 0.5f);
  tweens().ScaleTo(*CakeMold, 0.4f, 0.5f);
  // The jump and the scaling take 0.5 seconds; the extra 0.2 keeps the door from closing on a mold
  // still in flight.
  co_await Wait(0.7);
  OvenDoor->image = Close;
  OvenDoor->sortingOrder = 50;
  CloseDoorSound->Play();
  co_await Wait(0.8);
  StartOven();
  co_await Wait(0.3);
  tweens().Fade(*CookedCake, 1, 1);
  // Outlasts the 1-second fade-in, so the baked cake is fully visible before the old one starts to
  // fade.
  co_await Wait(1.1);
  tweens().ScaleTo(*Cooked_Cake, {Cooked_Cake->transform.localScale.x, 0.9f, Cooked_Cake->transform.localScale.z}, 3);
  tweens().Fade(*OldCake, 0, 0.5f);
  AdDecision();
}

void OvenBake::StartOven() {
  // Must be false before Loopibration passes it to the pulse, since a stop flag left true would
  // tell it to end.
  StopVibrate = false;
  Loopibration();
  OvenWorkSound->Play();
  OvenDoor->image = On;
  tweens().RotateLocal(*Knob, {0, 0, -90}, 0.2f);
  GreenLight->SetActive(true);
  // The turn builds on the fan's current angle: a fan at 30 goes to 210, then 390, until StopOven
  // kills the endless tween.
  Vec3 fanAngles = Fan->transform.localEulerAngles;
  // Linear, so the fan turns evenly: half a turn every 0.5 s.
  tweens()
      .RotateLocal(*Fan, {fanAngles.x, fanAngles.y, fanAngles.z + 180}, 0.5f)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Incremental);
  Temp->SetActive(true);
  StartSequence(TempFlicker());
  Clock->SetActive(true);
}

void OvenBake::AdDecision() {
  if (!AdsManager::RemoteSettings().OvenAd) {
    AfterAdOvenContinue();
    return;
  }
  store().SetInt(SceneHandoff::kFirstTimeKey, 1);
  InSceneAdBreak::Begin(AdBreakPoint(), AdSplash.Get(), [this] { AfterAdOvenContinue(); });
}

// Each call starts another BakeTimer, so a bake must come through here once.
void OvenBake::AfterAdOvenContinue() {
  if (AdSplash) AdSplash->SetActive(false);
  bakeTimer = kTimerSeconds;
  StartSequence(BakeTimer());
}

StepSequence OvenBake::BakeTimer() {
  co_await Wait(bakeTimer);
  StopOven();
  co_await Wait(0.6);
  OpenDoorSound->Play();
  OvenDoor->image = Open;
  OvenDoor->sortingOrder = 30;
  tweens().JumpLocal(*CakeMold, {0, -4.14f, 0}, 1, 1, 0.5f);
  tweens().ScaleTo(*CakeMold, 0.6f, 0.5f);
  // Just past the 0.5-second jump, so the sideways slide doesn't start while the jump is still
  // moving the mold.
  co_await Wait(0.51);
  tweens().MoveLocalX(*CakeMold, 10, 0.5f);
  // Shorter than the 0.5-second slide, so the hand-off begins while the mold is still moving out,
  // 1.51 seconds after StopOven.
  co_await Wait(0.4);
  HandOff();
}

void OvenBake::StopOven() {
  Clock->SetActive(false);
  StopVibrate = true;
  OvenWorkSound->Stop();
  OvenReadySound->Play();
  OvenDoor->image = Close;
  GreenLight->SetActive(false);
  tweens().RotateLocal(*Knob, {0, 0, 0}, 0.2f);
  tweens().Kill(Fan);
  Temp->SetActive(false);
}

// No interstitial on the way out: the bake's own break, if any, was this passage's ad.
void OvenBake::HandOff() {
  AdTimer::ADShow = false;
  SceneHandoff::OpenMarked(*this, LevelMenager::AfterBakeScene);
}

// Keeps flickering after the oven stops; nobody looks at the hidden display, and the scene ends soon after.
StepSequence OvenBake::TempFlicker() {
  for (;;) {
    // Relies on Range leaving out its upper bound: five pictures give indexes 0 to 4.
    if (!TempSp.empty())
      TempIndi->image = TempSp[static_cast<size_t>(random().Range(0, static_cast<int>(TempSp.size())))];
    // Stays outside the check so that the loop still suspends when the list is empty; without it
    // the loop would never yield.
    co_await Wait(random().Range(0.3f, 0.6f));
  }
}

void OvenBake::Loopibration() { pulse_.Start(*this, StopVibrate, kPulseMs); }

}  // namespace cakery
