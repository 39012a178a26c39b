/*
 * Drives the mediation SDK for interstitial, rewarded, banner and app-open ads. Initialize
 * installs the listeners and starts the SDK, and OnSdkInitialized then begins the loads.
 * Notifications are posted to the main thread, where the handlers request the next ad, pass
 * rewards to AdsManager or record the banner's result. Full-screen formats run in a cycle of load,
 * show, close and load again, with isInitialized gating the readiness queries and the app-open
 * show.
 */
#include "monetization/MediationNetworkAdapter.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/ConsentController.h"
#include "platform/services/AdSdks.h"

namespace cakery {

namespace {
// The mediation network's own positions; anything unknown sits at the bottom centre.
AdViewPosition MediationPosition(BannerPosition pos) {
  switch (pos) {
    case BannerPosition::Top: return AdViewPosition::Top;
    case BannerPosition::Bottom: return AdViewPosition::Bottom;
    case BannerPosition::TopLeft: return AdViewPosition::TopLeft;
    case BannerPosition::TopRight: return AdViewPosition::TopRight;
    case BannerPosition::BottomLeft: return AdViewPosition::BottomLeft;
    case BannerPosition::BottomRight: return AdViewPosition::BottomRight;
    case BannerPosition::Center: return AdViewPosition::Center;
  }
  return AdViewPosition::Bottom;
}
}  // namespace

void MediationNetworkAdapter::Describe(ClassBuilder<MediationNetworkAdapter>& c) {
  c.Field("ShowAppOpenOnLoad", &MediationNetworkAdapter::ShowAppOpenOnLoad);
}

SimulatedAdNetwork* MediationNetworkAdapter::Sdk() const {
  AdSdks* sdks = AdSdks::Current();
  return sdks ? &sdks->Mediation() : nullptr;
}

void MediationNetworkAdapter::Initialize() {
  SimulatedAdNetwork* sdk = Sdk();
  AdsManager* ads = Ads();
  if (!sdk || !ads) {
    AdsManager::LogError("Mediation network: no ad SDK in this run");
    return;
  }
  // The listeners go in first, so they are in place before the loads that OnSdkInitialized starts.
  Listen(*sdk);
  sdk->SetVerboseLogging(AdsManager::UseLogs());
  if (ads->TestAds && ads->ConsentSettings) sdk->SetTestDeviceIds({ads->ConsentSettings->TestDeviceID});
  Ref<MediationNetworkAdapter> self(this);
  sdk->Initialize(ads->MediationSdkKey, [self] {
    Post([self] {
      if (self) self->OnSdkInitialized();
    });
  });
}

// Every notification arrives on the SDK's worker thread and only hands itself to the main thread.
void MediationNetworkAdapter::Listen(SimulatedAdNetwork& sdk) {
  Ref<MediationNetworkAdapter> self(this);
  // Turns a member function without parameters into a listener callback. The trailing pack
  // swallows extra arguments, such as the error of a failed load, so one helper fits slots with
  // different signatures.
  auto on = [self](void (MediationNetworkAdapter::*handler)()) {
    return [self, handler](const AdInfo&, auto&&...) {
      Post([self, handler] {
        if (self) (self.Get()->*handler)();
      });
    };
  };
  AdListener interstitial;
  interstitial.onLoadFailed = on(&MediationNetworkAdapter::OnInterstitialFailed);
  // A failed show asks for a new ad at once, without the delay and the single retry that apply to
  // a failed load.
  interstitial.onDisplayFailed = on(&MediationNetworkAdapter::RequestInterstitial);
  interstitial.onClosed = on(&MediationNetworkAdapter::OnInterstitialClosed);
  sdk.SetListener(AdUnitFormat::Interstitial, interstitial);

  AdListener rewarded;
  rewarded.onLoadFailed = on(&MediationNetworkAdapter::OnRewardedFailed);
  rewarded.onDisplayFailed = on(&MediationNetworkAdapter::RequestRewardedAd);
  rewarded.onClosed = on(&MediationNetworkAdapter::OnRewardedClosed);
  // The reward is paid on this notification, not on closing; OnRewardedClosed just reports the
  // placement and reloads.
  rewarded.onRewarded = [](const AdInfo&, const AdReward&) {
    Post([] {
      if (AdsManager* ads = Ads()) ads->InvokeReward();
    });
  };
  sdk.SetListener(AdUnitFormat::Rewarded, rewarded);

  AdListener banner;
  banner.onLoaded = [self](const AdInfo&) {
    Post([self] {
      if (self) self->OnBannerResult(true);
    });
  };
  banner.onLoadFailed = [self](const AdInfo&, const AdError&) {
    Post([self] {
      if (self) self->OnBannerResult(false);
    });
  };
  sdk.SetListener(AdUnitFormat::Banner, banner);

  AdListener appOpen;
  appOpen.onLoaded = on(&MediationNetworkAdapter::OnAppOpenLoaded);
  appOpen.onDisplayed = [self](const AdInfo&) {
    Post([self] {
      if (self) self->isShowingAppOpen = true;
    });
  };
  appOpen.onDisplayFailed = on(&MediationNetworkAdapter::OnAppOpenClosed);
  appOpen.onClosed = on(&MediationNetworkAdapter::OnAppOpenClosed);
  sdk.SetListener(AdUnitFormat::AppOpen, appOpen);
}

void MediationNetworkAdapter::OnSdkInitialized() {
  isInitialized = true;
  // The interstitial load starts now and the rewarded one 5 s later, unless HasRewarded(true) asks
  // for it sooner.
  Invoke([this] { RequestRewardedAd(); }, kFirstRewardedDelay);
  RequestInterstitial();
  AdsManager* ads = Ads();
  // A banner the game already wants moves to this network as soon as its own loads.
  if (ads && ads->BannerStatus && !bannerCreated) CreateBanner();
  // For a family app no app-open ad is requested here and listeningAppOpenLoads_ stays false, so
  // OnAppOpenLoaded ignores ShowAppOpenOnLoad.
  if (ads && !ads->IsForFamily) {
    listeningAppOpenLoads_ = true;
    RequestAppOpen();
  }
}

bool MediationNetworkAdapter::HasInterstitial(bool doRequest) {
  SimulatedAdNetwork* sdk = Sdk();
  if (!isInitialized || !sdk) return false;
  bool ready = sdk->IsReady(AdUnitFormat::Interstitial);
  if (ready) retryInterstitial = true;
  // The answer is still false for this call; the load started here can only serve a later query.
  if (!ready && doRequest) RequestInterstitial();
  return ready;
}

bool MediationNetworkAdapter::HasRewarded(bool doRequest) {
  SimulatedAdNetwork* sdk = Sdk();
  if (!isInitialized || !sdk) return false;
  bool ready = sdk->IsReady(AdUnitFormat::Rewarded);
  if (ready) retryRewarded = true;
  if (!ready && doRequest) RequestRewardedAd();
  return ready;
}

void MediationNetworkAdapter::RequestInterstitial() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && Ads())
    sdk->Load(AdUnitFormat::Interstitial, Ads()->MediationInterstitial);
}

void MediationNetworkAdapter::RequestRewardedAd() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && Ads()) sdk->Load(AdUnitFormat::Rewarded, Ads()->MediationRewarded);
}

void MediationNetworkAdapter::RequestAppOpen() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && Ads()) sdk->Load(AdUnitFormat::AppOpen, Ads()->MediationAppOpen);
}

void MediationNetworkAdapter::OnInterstitialFailed() {
  // Example: a load fails at 0 s and is retried at 2 s. If that fails too, the flag is down and no
  // further retry is scheduled until HasInterstitial finds an ad ready, though a query with
  // doRequest can still start a load.
  if (!retryInterstitial) return;
  retryInterstitial = false;
  Invoke([this] { RequestInterstitial(); }, kRetryDelay);
}

void MediationNetworkAdapter::OnRewardedFailed() {
  // Rewarded ads have their own flag, so a failed rewarded load does not use up the interstitial's
  // retry.
  if (!retryRewarded) return;
  retryRewarded = false;
  Invoke([this] { RequestRewardedAd(); }, kRetryDelay);
}

void MediationNetworkAdapter::ShowInterstitial() {
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->Show(AdUnitFormat::Interstitial, AnalyticsManager::PlacementName);
}

void MediationNetworkAdapter::ShowRewarded() {
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->Show(AdUnitFormat::Rewarded, AnalyticsManager::PlacementName);
}

// The placement is reported with the format in force before a pending reward runs (RewardedInt for a stand-in).
void MediationNetworkAdapter::OnInterstitialClosed() {
  if (AdsManager* ads = Ads()) {
    AnalyticsManager::ReportPlacement(ads->InterstitialType());
    ads->InvokeReward();
  }
  RequestInterstitial();
}

void MediationNetworkAdapter::OnRewardedClosed() {
  AnalyticsManager::ReportPlacement(AdFormat::Rewarded);
  RequestRewardedAd();
}

void MediationNetworkAdapter::CreateBanner() {
  SimulatedAdNetwork* sdk = Sdk();
  AdsManager* ads = Ads();
  if (!sdk || !ads) return;
  auto width = ads->BannerSize == BannerWidth::Half ? AdViewWidth::Half : AdViewWidth::Full;
  sdk->CreateAdView(AdUnitFormat::Banner, ads->MediationBanner, MediationPosition(ads->BannerPos), width,
                    ads->BannerBgColor);
  // OnBannerResult drops results while bannerCreated is false, so the flag must be up before the
  // load reports back. bannerLoaded stays false until it does.
  bannerCreated = true;
  bannerLoaded = false;
}

void MediationNetworkAdapter::ShowBanner() {
  // Needs a created banner, not a loaded one, so it may be called while the load is still running.
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && bannerCreated) sdk->ShowAdView(AdUnitFormat::Banner);
}

void MediationNetworkAdapter::HideBanner() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && bannerCreated) sdk->HideAdView(AdUnitFormat::Banner);
}

void MediationNetworkAdapter::DestroyBanner() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && bannerCreated) sdk->DestroyAdView(AdUnitFormat::Banner);
  // Cleared even when there is no SDK, so a late load result is ignored and OnSdkInitialized may
  // create the banner anew.
  bannerCreated = false;
  bannerLoaded = false;
}

void MediationNetworkAdapter::OnBannerResult(bool loaded) {
  if (!bannerCreated) return;  // a result for a banner destroyed since
  bannerLoaded = loaded;
  const std::function<void()>& reaction = loaded ? onBannerLoaded : onBannerFailed;
  // With no reaction installed the result is still kept in bannerLoaded.
  if (reaction) reaction();
}

void MediationNetworkAdapter::ShowAppOpen() {
  SimulatedAdNetwork* sdk = Sdk();
  if (!sdk || !isInitialized || isShowingAppOpen) return;
  // When nothing is ready the banners stay visible and isShowingAppOpen stays false. The ad
  // requested here appears by itself only if OnAppOpenLoaded's two flags are set when it arrives.
  if (!sdk->IsReady(AdUnitFormat::AppOpen)) {
    RequestAppOpen();
    return;
  }
  if (AdsManager* ads = Ads()) ads->HideAllBanners();
  // Marked now, not at the display notification, so a second request in between cannot show another.
  isShowingAppOpen = true;
  sdk->Show(AdUnitFormat::AppOpen, "AppOpen");
}

// The show goes through AdsManager, so the family rule and the app-open spacing still hold.
void MediationNetworkAdapter::OnAppOpenLoaded() {
  // Both flags must be up, and both are cleared on use, so one load is shown this way. A load that
  // arrives while ShowAppOpenOnLoad is false leaves the listening flag up, so setting the field
  // later applies to the next load.
  if (!listeningAppOpenLoads_ || !ShowAppOpenOnLoad) return;
  ShowAppOpenOnLoad = false;
  listeningAppOpenLoads_ = false;
  Post([] {
    if (AdsManager* ads = Ads()) ads->ShowAppOpen();
  });
}

// Also after a failed show: the banners were hidden for it and must come back.
void MediationNetworkAdapter::OnAppOpenClosed() {
  RequestAppOpen();
  // Left up, this flag would make ShowAppOpen return early from then on.
  isShowingAppOpen = false;
  if (AdsManager* ads = Ads()) ads->ResumeAllBanners();
}

void MediationNetworkAdapter::SetUserConsent(bool consent) {
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->SetHasUserConsent(consent);
}

}  // namespace cakery
