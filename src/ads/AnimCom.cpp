#include "ads/AnimCom.h"

#include <array>

#include "baking/MixerWiskController.h"
#include "baking/OvenBake.h"
#include "decoration/CaramelDecor.h"
#include "decoration/DollDecor.h"
#include "decoration/StrawDecor.h"
#include "flow/LoadingHandler.h"
#include "monetization/AdsManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cakery {

namespace {

// One in-scene break point: its pending flag, its placement, the continuation and the line logged on request.
struct BreakPoint {
  bool* flag;
  const char* placement;
  void (AnimCom::*continuation)();
  const char* logLine;
};

// In the order LoadAd looks at the flags.
const std::array<BreakPoint, 5>& BreakPoints() {
  static const std::array<BreakPoint, 5> rows{{
      {&OvenBake::OvenAd, "OvenScene", &AnimCom::SetActiveFalseForOven, "Ad Showed Oven"},
      {&StrawDecor::IsComplete, "SceneComplete", &AnimCom::SetActiveFalseForDecor, "Ad Showed StrawDecor"},
      {&MixerWiskController::AfterWisk, "AfterWisking", &AnimCom::SetActiveFalseForWisk, "Ad Showed Wisking"},
      {&DollDecor::IsDollCompleted, "SceneComplete", &AnimCom::SetActiveFalseForDoll, "Ad Showed Doll"},
      {&CaramelDecor::IsCaramelCompleted, "SceneComplete", &AnimCom::SetActiveFalseForCaramel,
       "Ad Showed CaramelDecor"},
  }};
  return rows;
}

constexpr const char* kLoadingPlacement = "SceneComplete";

}  // namespace

void AnimCom::Describe(ClassBuilder<AnimCom>& c) {
  c.Handler("LoadAd", &AnimCom::LoadAd)
      .Handler("SetActiveFalse", &AnimCom::SetActiveFalse)
      .Handler("SetActiveFalseForOven", &AnimCom::SetActiveFalseForOven)
      .Handler("SetActiveFalseForDecor", &AnimCom::SetActiveFalseForDecor)
      .Handler("SetActiveFalseForWisk", &AnimCom::SetActiveFalseForWisk)
      .Handler("SetActiveFalseForDoll", &AnimCom::SetActiveFalseForDoll)
      .Handler("SetActiveFalseForCaramel", &AnimCom::SetActiveFalseForCaramel);
}

void AnimCom::LoadAd() {
  for (const BreakPoint& row : BreakPoints()) {
    if (!*row.flag) continue;
    *row.flag = false;
    RequestInterstitial(row.placement);
    Invoke([this, continuation = row.continuation] { (this->*continuation)(); }, kContinueDelay);
    Log::Info(row.logLine);
    return;
  }
  RequestInterstitial(kLoadingPlacement);
  Invoke([this] { SetActiveFalse(); }, kContinueDelay);
}

// Never blocks the break: without the ad service the scene still resumes on time.
void AnimCom::RequestInterstitial(const std::string& placementName) {
  if (AdsManager* ads = AdsManager::Instance.Get())
    ads->ShowInterstitial(placementName);
  else
    Log::Warning("no ad service for the interstitial at " + placementName + "; the scene goes on");
}

void AnimCom::Hide() { gameObject().SetActive(false); }

void AnimCom::SetActiveFalse() { LoadingHandler::instance->LoadLevel(); }

void AnimCom::SetActiveFalseForOven() {
  OvenBake::OvenAd = false;
  OvenBake::instance->AfterAdOvenContinue();
  Hide();
}

void AnimCom::SetActiveFalseForDecor() {
  StrawDecor::IsComplete = false;
  StrawDecor::instance->AfterAdOnComplete();
  Hide();
}

void AnimCom::SetActiveFalseForWisk() {
  MixerWiskController::AfterWisk = false;
  MixerWiskController::instance->AfterAdWisk();
  Hide();
}

void AnimCom::SetActiveFalseForDoll() {
  DollDecor::IsDollCompleted = false;
  DollDecor::instance->AfterAdCompleted();
  Hide();
}

void AnimCom::SetActiveFalseForCaramel() {
  CaramelDecor::IsCaramelCompleted = false;
  CaramelDecor::instance->AfterAdCompleted();
  Hide();
}

}  // namespace cakery
