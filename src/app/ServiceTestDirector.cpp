/*
 * A bench for trying the ad service by hand: Start brings up the ads and a banner, and the bound
 * handlers show an interstitial, a rewarded ad, or toggle the two banner kinds. Each method looks
 * up the shared AdsManager afresh and copes with there being none. Results go through Say, which
 * updates the label and the log together.
 */
#include "app/ServiceTestDirector.h"

#include "monetization/AdsManager.h"
#include "monetization/InternetPanelManager.h"
#include "platform/core/Log.h"
#include "platform/core/UIText.h"

namespace cakery {

void ServiceTestDirector::Describe(ClassBuilder<ServiceTestDirector>& c) {
  c.Field("Status", &ServiceTestDirector::Status)
      .Field("coins", &ServiceTestDirector::coins)
      .Handler("Interstitial", &ServiceTestDirector::Interstitial)
      .Handler("Rewarded", &ServiceTestDirector::Rewarded)
      .Handler("ToggleBanner", &ServiceTestDirector::ToggleBanner)
      .Handler("ToggleMrec", &ServiceTestDirector::ToggleMrec);
}

void RegisterServiceTestClasses(ClassRegistry& registry) {
  registry.Register<ServiceTestDirector>("ServiceTestDirector");
}

void ServiceTestDirector::Say(const std::string& text) {
  Status->text = text;
  Log::Info("service test: " + text);
}

void ServiceTestDirector::Start() {
  AdsManager* ads = AdsManager::Instance.Get();
  // A run without an ad service is valid: the label says so, and the handlers below then do
  // nothing.
  if (!ads) {
    Say("No ad service in this run (Boot.json has none)");
    return;
  }
  // The bench checks the network every frame, so F9 brings the no-internet popup up at once.
  if (ads->InternetPanel) ads->InternetPanel->Visibility = PopupStatus::OnUpdateLoop;
  // Skipped if the manager is already initialized; either way, this comes before the first
  // ShowBanner.
  if (!ads->Initialized) ads->Initialize_AdNetworks();
  ads->ShowBanner();
  Say("Coins: " + std::to_string(coins) + "  -  press F9 to go offline");
}

void ServiceTestDirector::Interstitial() {
  if (AdsManager* ads = AdsManager::Instance.Get()) ads->ShowInterstitial("ServiceTest");
}

void ServiceTestDirector::Rewarded() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) return;
  // The reward callback may run after this object is gone, so it holds a Ref and tests it instead
  // of capturing this.
  Ref<ServiceTestDirector> self(this);
  ads->ShowRewarded(
      [self] {
        if (ServiceTestDirector* d = self.Get()) {
          // Each reward adds 10, so 20 coins become 30. The count lives in this object only and
          // isn't saved here.
          d->coins += 10;
          d->Say("Rewarded! Coins: " + std::to_string(d->coins));
        }
      },
      "ServiceTestReward");
}

void ServiceTestDirector::ToggleBanner() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) return;
  // The manager's own flag decides, with no copy kept here, so the toggle also follows changes
  // made elsewhere, such as the banner shown by Start.
  if (ads->BannerStatus)
    ads->HideBanner();
  else
    ads->ShowBanner();
}

void ServiceTestDirector::ToggleMrec() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) return;
  // Works as ToggleBanner does, but on a separate flag, so the two can be shown and hidden
  // independently from here.
  if (ads->MrecStatus)
    ads->HideMREC();
  else
    ads->ShowMREC();
}

}  // namespace cakery
