/*
 * Plays the loading animation as a timed sequence, then opens the scene named in
 * SplashObj::LoadScene. Awake already asks the engine to prepare that scene, so the name must be
 * stored before the loading scene opens. The sequence ends either by loading the scene itself or
 * by showing the ad panel, which leaves the move onward to LoadLevel.
 */
#include "flow/LoadingHandler.h"

#include "flow/AdTimer.h"
#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "monetization/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

Ref<LoadingHandler> LoadingHandler::instance;

void LoadingHandler::Describe(ClassBuilder<LoadingHandler>& c) {
  c.Field("UpperCream", &LoadingHandler::UpperCream)
      .Field("LowerCream", &LoadingHandler::LowerCream)
      .Field("Ingre", &LoadingHandler::Ingre)
      .Field("CakeBone1", &LoadingHandler::CakeBone1)
      .Field("Cake", &LoadingHandler::Cake)
      .Field("AllCream", &LoadingHandler::AllCream)
      .Field("LoadingAdPanel", &LoadingHandler::LoadingAdPanel)
      .Handler("LoadLevel", &LoadingHandler::LoadLevel)
      .Handler("LoadScene", &LoadingHandler::LoadScene);
}

void LoadingHandler::Awake() {
  instance = this;
  // The cake assembles for a second or more: time enough to get the next scene's pictures ready.
  if (Engine* e = engine()) e->PrepareScene(SplashObj::LoadScene);
  StartSequence(Loading());
}

// A missing picture part only leaves that part still; the scene still moves on.
void LoadingHandler::Grow(Ref<GameObject>& part, float seconds) {
  if (part) tweens().ScaleTo(*part, 1.0f, seconds);
}

StepSequence LoadingHandler::Loading() {
  if (Cake) tweens().MoveLocalY(*Cake, -1.52f, 0.2f).SetEase(Ease::OutBounce);
  // The waits add up to 1.1 s plus 0.05 s for each entry of AllCream, so ten entries make 1.6 s.
  co_await Wait(0.2);
  if (CakeBone1) tweens().MoveLocalY(*CakeBone1, -0.434f, 0.6f).SetLoops(-1, LoopType::Yoyo);
  co_await Wait(0.3);
  Grow(UpperCream, 0.2f);
  co_await Wait(0.2);
  Grow(LowerCream, 0.2f);
  co_await Wait(0.2);
  for (Ref<GameObject>& dollop : AllCream) {
    Grow(dollop, 0.1f);
    // Shorter than the 0.1 s growth, so each dollop starts while the one before is still growing.
    co_await Wait(0.05);
  }
  Grow(Ingre, 0.2f);
  co_await Wait(0.2);
  // Ends here with the ad panel up; going on would open the next scene underneath it.
  if (OfferInterstitial()) co_return;
  AdTimer::ADShow = false;
  LoadScene();
}

bool LoadingHandler::OfferInterstitial() {
  if (store().GetInt(SceneHandoff::kFirstTimeKey) != 1) return false;
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads || !ads->HasInterstitial() || !AdTimer::ADShow) return false;
  if (LoadingAdPanel) LoadingAdPanel->SetActive(true);
  // Used up by this offer, so later loading scenes offer nothing until the flag is set again.
  AdTimer::ADShow = false;
  return true;
}

void LoadingHandler::LoadLevel() {
  if (LoadingAdPanel) LoadingAdPanel->SetActive(false);
  Invoke([this] { LoadScene(); }, kAfterAdDelay);
}

void LoadingHandler::LoadScene() {
  if (Engine* e = engine()) e->LoadScene(SplashObj::LoadScene);
}

}  // namespace cakery
