#pragma once

#include <functional>
#include <string>

#include "monetization/AdNetworkBase.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

struct AdInfo;
class SimulatedAdNetwork;

// The mediation network: asked first for every full-screen ad, preferred for banners, the only source of
// app-open ads. Retries a failed interstitial or rewarded load once, 2 s later.
class MediationNetworkAdapter : public AdNetworkBase {
 public:
  static constexpr double kRetryDelay = 2;
  static constexpr double kFirstRewardedDelay = 5;

  // Scene field: show the next app-open ad that loads at once (cleared by AdsManager.SetAppOpenAutoShow(false)).
  bool ShowAppOpenOnLoad = false;

  bool bannerCreated = false;
  bool bannerLoaded = false;
  bool isShowingAppOpen = false;
  // One retry per format, re-armed whenever a readiness query finds that format ready.
  bool retryInterstitial = true;
  bool retryRewarded = true;
  // AdsManager's reactions to the banner's load result, installed when the network may start.
  std::function<void()> onBannerLoaded;
  std::function<void()> onBannerFailed;

  void Initialize() override;
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;

  // Creates the banner at AdsManager's position and width; it loads by itself and reports back.
  void CreateBanner();
  // Shows a ready app-open ad (hiding the banners until it closes), else requests one.
  void ShowAppOpen();
  void SetUserConsent(bool consent);

  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestAppOpen();

  static void Describe(ClassBuilder<MediationNetworkAdapter>& c);

 private:
  SimulatedAdNetwork* Sdk() const;
  void Listen(SimulatedAdNetwork& sdk);
  void OnSdkInitialized();
  void OnInterstitialFailed();
  void OnInterstitialClosed();
  void OnRewardedFailed();
  void OnRewardedClosed();
  void OnAppOpenLoaded();
  void OnAppOpenClosed();
  void OnBannerResult(bool loaded);

  bool listeningAppOpenLoads_ = false;
};

}  // namespace cakery
