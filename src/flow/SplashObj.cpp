/*
 * Runs the splash as one step sequence started from Awake. The wait lasts as long as the bar's
 * fill, so the main menu opens when the bar is full, after the banner has been requested. The
 * statics outlive the scene and carry values to later ones.
 */
#include "flow/SplashObj.h"

#include "flow/SceneHandoff.h"
#include "monetization/AdsManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

std::string SplashObj::LoadScene;
int SplashObj::DollCake_Num = 0;
float SplashObj::Cont_Pos = 0;

void SplashObj::Describe(ClassBuilder<SplashObj>& c) { c.Field("FillBar", &SplashObj::FillBar); }

// The limit itself counts as low: 3000 MB gives 30, 3001 MB gives 60.
int SplashObj::FrameRateFor(int memoryMb) { return memoryMb <= kLowMemoryMb ? 30 : 60; }

void SplashObj::Awake() { StartSequence(Splash()); }

StepSequence SplashObj::Splash() {
  Cont_Pos = 0;
  store().SetInt(SceneHandoff::kFirstTimeKey, 0);
  if (FillBar)
    tweens().FillTo(*FillBar, 1, static_cast<float>(kBarSeconds));
  else
    Log::Warning("the splash has no progress bar to fill");
  if (Engine* e = engine()) e->time.targetFrameRate = FrameRateFor(device().memoryMb);
  co_await Wait(kBarSeconds);
  // No ad service (a build without it) must not hold the game on the splash.
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowBanner();
  if (Engine* e = engine()) e->LoadScene(kMainMenu);
}

}  // namespace cakery
