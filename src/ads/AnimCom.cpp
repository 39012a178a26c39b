/*
 * Asks for an interstitial, then continues after a fixed delay that does not depend on the ad.
 * LoadAd picks the path: a pending break leads to ResumeScene, and none leads to SetActiveFalse
 * and the loading handler.
 */
#include "ads/AnimCom.h"

#include "flow/LoadingHandler.h"
#include "monetization/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {
constexpr const char* kLoadingScenePlacement = "SceneComplete";
}

void AnimCom::Describe(ClassBuilder<AnimCom>& c) {
  c.Handler("LoadAd", &AnimCom::LoadAd).Handler("SetActiveFalse", &AnimCom::SetActiveFalse);
}

void AnimCom::LoadAd() {
  if (const AdBreak* pending = AdBreaks::Global().TakeFirstPending()) {
    RequestInterstitial(pending->placement);
    // The break is copied into the callback, because the pointer leads into the shared list, which
    // may change before the delay ends.
    Invoke([this, adBreak = *pending] { ResumeScene(adBreak); }, kContinueDelay);
    Log::Info(pending->logLine);
    return;
  }
  RequestInterstitial(kLoadingScenePlacement);
  Invoke([this] { SetActiveFalse(); }, kContinueDelay);
}

// Never blocks the break: without the ad service the scene still resumes on time.
void AnimCom::RequestInterstitial(const std::string& placementName) {
  if (AdsManager* ads = AdsManager::Instance.Get())
    ads->ShowInterstitial(placementName);
  else
    Log::Warning("no ad service for the interstitial at " + placementName + "; the scene goes on");
}

void AnimCom::SetActiveFalse() {
  if (LoadingHandler* loading = LoadingHandler::instance.Get()) loading->LoadLevel();
}

void AnimCom::ResumeScene(const AdBreak& adBreak) {
  *adBreak.pending = false;
  // The scene resumes while the panel is still active; hiding the panel comes last.
  adBreak.resume();
  gameObject().SetActive(false);
}

}  // namespace cakery
