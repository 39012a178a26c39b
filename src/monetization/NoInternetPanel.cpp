/*
 * Holds the game still while the no-internet popup exists and answers its retry button. Start and
 * OnDestroy work as a pair around shown_: the first pauses time and sound and hides the banners,
 * the second reverses those steps and reports the closing. The retry button asks the network for
 * its state and leaves the closing to the InternetPanel of AdsManager.
 */
#include "monetization/NoInternetPanel.h"

#include <exception>

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/InternetPanelManager.h"
#include "monetization/MonetizationServices.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Engine.h"
#include "platform/services/Services.h"

namespace cakery {

namespace {
constexpr const char* kNoInternet = "No Internet Connection!";
}

void NoInternetPanel::Describe(ClassBuilder<NoInternetPanel>& c) {
  c.Field("PauseTimeScale", &NoInternetPanel::PauseTimeScale)
      .Field("MuteAudioListner", &NoInternetPanel::MuteAudioListner)
      .Handler("Panel_RetryBtn", &NoInternetPanel::Panel_RetryBtn);
}

void NoInternetPanel::Start() {
  shown_ = true;
  PauseBackground(true);
  if (AdsManager::Instance) AdsManager::Instance->HideAllBanners();
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::Extras, {"Monetization", "InternetPopup", "Show"});
}

// Only a panel that was shown undoes what showing it did.
void NoInternetPanel::OnDestroy() {
  if (!shown_) return;
  shown_ = false;
  PauseBackground(false);
  if (AdsManager::Instance) AdsManager::Instance->ResumeAllBanners();
  AnalyticsManager::ReportCustomEvent(AnalyticsCategory::Extras, {"Monetization", "InternetPopup", "Hide"});
}

// Both flags must keep their value between the pausing and the resuming call, since each is read
// anew both times.
void NoInternetPanel::PauseBackground(bool value) {
  Engine* e = engine();
  if (!e) return;
  if (PauseTimeScale) e->time.timeScale = value ? 0 : 1;
  if (MuteAudioListner) {
    if (value)
      e->audio().PauseAll();
    else
      e->audio().ResumeAll();
  }
}

void NoInternetPanel::Panel_RetryBtn() {
  if (Services::Current().network.IsOnline()) {
    if (AdsManager::Instance && AdsManager::Instance->InternetPanel) AdsManager::Instance->InternetPanel->Hide(true);
    return;
  }
  try {
    // The language query and the picker both sit inside the try, so a device without a picker
    // still gets the toast.
    if (MonetizationServices::SystemLanguage() == "en")
      MonetizationServices::ShowToast(kNoInternet);
    else
      MonetizationServices::OpenWifiPicker();
  } catch (const std::exception&) {
    MonetizationServices::ShowToast(kNoInternet);
  }
}

}  // namespace cakery
