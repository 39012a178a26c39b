/*
 * Carries a finished decoration scene from its confetti through a delayed ad break to the end
 * buttons, with the differences between cakes read from style_. CompleteScene starts the delay,
 * the callback given to the ad break leads to EndAfterAdBreak, and that starts the button
 * sequence. The two click handlers then hide the ad and leave the scene. A missing ad service or
 * level catalogue is logged and the flow goes on without it.
 */
#include "decoration/DecorationEnding.h"

#include "ads/InSceneAdBreak.h"
#include "flow/LevelMenager.h"
#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "flow/Vibration.h"
#include "monetization/AdsManager.h"
#include "platform/core/Log.h"
#include "platform/services/Services.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {

namespace {

constexpr float kEndButtonSlideSeconds = 0.3f;

// May return null, after logging, so callers test the result; what completes the sentence in the
// log.
AdsManager* EndingAds(const char* what) {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) Log::Warning(std::string("no ad service to ") + what + "; the scene goes on");
  return ads;
}

}  // namespace

void DecorationEnding::CompleteScene() {
  ConfettiPar->SetActive(true);
  HomeBtn->SetActive(false);
  FinalSound->Play();
  if (style_.mrecAtCompletion) ShowMrec();
  StartSequence(BeforeAdBreak());
}

StepSequence DecorationEnding::BeforeAdBreak() {
  co_await Wait(kBeforeAdBreak);
  // The adBreak pointer is null by default and is called without a test, so a derived class has to
  // set it in its Style.
  InSceneAdBreak::Begin(style_.adBreak(), AdSplash.Get(), [this] { EndAfterAdBreak(); });
}

void DecorationEnding::EndAfterAdBreak() {
  if (AdSplash) AdSplash->SetActive(false);
  StartSequence(EndButtons());
}

StepSequence DecorationEnding::EndButtons() {
  // The same flag as in CompleteScene, negated: the rectangle is requested once per ending, either
  // with the confetti or here.
  if (!style_.mrecAtCompletion) ShowMrec();
  if (style_.beforeEndButtons > 0) co_await Wait(style_.beforeEndButtons);
  RetryBtn->gameObject().SetActive(true);
  NextBtn->gameObject().SetActive(true);
  tweens().AnchorYTo(*NextBtn, kEndButtonY, kEndButtonSlideSeconds);
  tweens().AnchorYTo(*RetryBtn, kEndButtonY, kEndButtonSlideSeconds);
  if (style_.asksForReview) Services::Current().review.Request();
}

void DecorationEnding::ShowMrec() {
  if (AdsManager* ads = EndingAds("show the medium rectangle")) ads->ShowMREC();
}

void DecorationEnding::Next_Click() {
  if (AdsManager* ads = EndingAds("hide the medium rectangle")) ads->HideMREC();
  LevelMenager* levels = LevelMenager::Instance.Get();
  if (!levels) {
    // Without the catalogue the next level is unknown; the main menu can still start it.
    Log::Warning("decoration: no level catalogue for next; back to the main menu");
    SceneHandoff::Open(*this, SplashObj::kMainMenu);
    return;
  }
  // The level advances before PlayBtn, so the one started is the next and not the one just
  // finished.
  levels->LevelIncrease();
  SplashObj::Cont_Pos = Cont_Pos;
  levels->PlayBtn();
}

void DecorationEnding::Retry_Click() {
  if (LevelMenager* levels = LevelMenager::Instance.Get())
    levels->ReplayGameAnalytic();
  else
    Log::Warning("decoration: no level catalogue to report the replay");
  if (AdsManager* ads = EndingAds("hide the medium rectangle")) ads->HideMREC();
  SceneHandoff::OpenMarked(*this, RetryScene);
}

void DecorationEnding::ReportMissingChoice(const char* listName, int i) const {
  Log::Warning(style_.adBreak().scene + ": no " + listName + " entry " + std::to_string(i));
}

const std::string* DecorationEnding::PictureAt(const std::vector<std::string>& list, int i,
                                               const char* listName) const {
  // With three entries, 0 to 2 pass, while 3 or -1 is logged and gives null. The pointer refers
  // into the caller's list and lasts only while that list is unchanged.
  if (i >= 0 && static_cast<size_t>(i) < list.size()) return &list[static_cast<size_t>(i)];
  ReportMissingChoice(listName, i);
  return nullptr;
}

void DecorationEnding::ChoiceVibration() {
  if (style_.choicesVibrate) Vibration::Vibrate(store(), kChoiceVibrationMs);
}

}  // namespace cakery
