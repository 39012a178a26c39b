/*
 * Drives the direct ad network for AdsManager, which supplies the ad unit ids, the placement and
 * the wanted banner state. Initialize installs the listeners and starts the SDK; OnSdkInitialized
 * then copies the ids and requests the first full-screen ads. From there the listeners keep the
 * stock filled by requesting a new ad whenever one closes or fails to display. Banner and
 * medium-rectangle views are created on first show and reused until destroyed, with bannerCreated
 * and mrecCreated recording whether a view exists.
 */
#include "monetization/DirectNetworkAdapter.h"

#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/ConsentController.h"
#include "platform/services/AdSdks.h"

namespace cakery {

namespace {
// Converts by number, so both enums have to keep the same values in the same order.
AdViewPosition ViewPosition(BannerPosition pos) { return static_cast<AdViewPosition>(static_cast<int>(pos)); }
}  // namespace

void DirectNetworkAdapter::Describe(ClassBuilder<DirectNetworkAdapter>&) {}

SimulatedAdNetwork* DirectNetworkAdapter::Sdk() const {
  AdSdks* sdks = AdSdks::Current();
  return sdks ? &sdks->Direct() : nullptr;
}

void DirectNetworkAdapter::Initialize() {
  SimulatedAdNetwork* sdk = Sdk();
  AdsManager* ads = Ads();
  if (!sdk || !ads) {
    AdsManager::LogError("Direct network: no ad SDK in this run");
    return;
  }
  // Installed before the SDK starts, so no early notification goes unheard.
  Listen(*sdk);
  if (ads->TestAds && ads->ConsentSettings) sdk->SetTestDeviceIds({ads->ConsentSettings->TestDeviceID});
  Ref<DirectNetworkAdapter> self(this);
  sdk->Initialize(ads->AppID, [self] {
    Post([self] {
      if (self) self->OnSdkInitialized();
    });
  });
}

// Every notification arrives on the SDK's worker thread and only hands itself to the main thread.
void DirectNetworkAdapter::Listen(SimulatedAdNetwork& sdk) {
  Ref<DirectNetworkAdapter> self(this);
  AdListener interstitial;
  interstitial.onClosed = [self](const AdInfo&) {
    Post([self] {
      // An interstitial can carry a reward that is due when it closes. With no callback pending
      // this does nothing, so plain interstitials take the same path.
      if (AdsManager* ads = Ads()) ads->InvokeReward();
      if (self) self->RequestInterstitial();
    });
  };
  interstitial.onDisplayFailed = [self](const AdInfo&, const AdError&) {
    Post([self] {
      if (self) self->RequestInterstitial();
    });
  };
  sdk.SetListener(AdUnitFormat::Interstitial, interstitial);

  AdListener rewarded;
  rewarded.onClosed = [self](const AdInfo&) {
    Post([self] {
      if (self) self->RequestRewardedAd();
    });
  };
  rewarded.onDisplayFailed = [self](const AdInfo&, const AdError&) {
    Post([self] {
      if (self) self->RequestRewardedAd();
    });
  };
  // The reward hangs on this notification and not on onClosed, so closing a rewarded ad without
  // earning it pays nothing. No self is captured because the payout needs only AdsManager.
  rewarded.onRewarded = [](const AdInfo&, const AdReward&) {
    Post([] {
      if (AdsManager* ads = Ads()) ads->InvokeReward();
    });
  };
  sdk.SetListener(AdUnitFormat::Rewarded, rewarded);
}

void DirectNetworkAdapter::OnSdkInitialized() {
  // Set first, because ShowBanner below returns early while it is false. The ids likewise have to
  // be copied before the requests that use them.
  isInitialized = true;
  AdsManager* ads = Ads();
  if (!ads) return;
  bannerId = ads->BannerID;
  mrecId = ads->MrecID;
  interstitialId = ads->InterstitialID;
  rewardedId = ads->RewardedID;
  RequestRewardedAd();
  RequestInterstitial();
  // Makes up for a ShowBanner call that came before the SDK was ready and was dropped.
  if (ads->BannerStatus) ShowBanner();
}

bool DirectNetworkAdapter::HasInterstitial(bool doRequest) {
  SimulatedAdNetwork* sdk = Sdk();
  if (!isInitialized || !sdk) return false;
  bool ready = sdk->IsReady(AdUnitFormat::Interstitial);
  // The load only helps a later call: the value returned is the readiness found before it. Pass
  // false to ask without starting a load.
  if (!ready && doRequest) RequestInterstitial();
  return ready;
}

bool DirectNetworkAdapter::HasRewarded(bool doRequest) {
  SimulatedAdNetwork* sdk = Sdk();
  if (!isInitialized || !sdk) return false;
  bool ready = sdk->IsReady(AdUnitFormat::Rewarded);
  if (!ready && doRequest) RequestRewardedAd();
  return ready;
}

void DirectNetworkAdapter::RequestInterstitial() {
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->Load(AdUnitFormat::Interstitial, interstitialId);
}

void DirectNetworkAdapter::RequestRewardedAd() {
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->Load(AdUnitFormat::Rewarded, rewardedId);
}

void DirectNetworkAdapter::ShowInterstitial() {
  // The placement is read at this moment, so PlacementName has to be set before the call.
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->Show(AdUnitFormat::Interstitial, AnalyticsManager::PlacementName);
}

void DirectNetworkAdapter::ShowRewarded() {
  if (SimulatedAdNetwork* sdk = Sdk()) sdk->Show(AdUnitFormat::Rewarded, AnalyticsManager::PlacementName);
}

// Before the SDK has started nothing is created: OnSdkInitialized shows the banner if it is still wanted.
void DirectNetworkAdapter::ShowBanner() {
  SimulatedAdNetwork* sdk = Sdk();
  AdsManager* ads = Ads();
  if (!sdk || !ads || !isInitialized) return;
  // Position, width and colour are read only on creation. A change to them shows up after
  // DestroyBanner, when the next ShowBanner builds a new view.
  if (!bannerCreated) {
    auto width = ads->BannerSize == BannerWidth::Half ? AdViewWidth::Half : AdViewWidth::Full;
    sdk->CreateAdView(AdUnitFormat::Banner, bannerId, ViewPosition(ads->BannerPos), width, ads->BannerBgColor);
    bannerCreated = true;
  }
  sdk->ShowAdView(AdUnitFormat::Banner);
}

void DirectNetworkAdapter::HideBanner() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && bannerCreated) sdk->HideAdView(AdUnitFormat::Banner);
}

void DirectNetworkAdapter::DestroyBanner() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && bannerCreated) sdk->DestroyAdView(AdUnitFormat::Banner);
  // Cleared even when there is no SDK or no view, so the next ShowBanner starts from creation.
  bannerCreated = false;
}

void DirectNetworkAdapter::ShowMREC() {
  SimulatedAdNetwork* sdk = Sdk();
  AdsManager* ads = Ads();
  if (!sdk || !ads || !isInitialized) return;
  if (!mrecCreated) {
    // Unlike the banner, this view is given no width or background colour, only its id and
    // position.
    sdk->CreateAdView(AdUnitFormat::Mrec, mrecId, ViewPosition(ads->MrecPos));
    mrecCreated = true;
  }
  sdk->ShowAdView(AdUnitFormat::Mrec);
}

void DirectNetworkAdapter::HideMREC() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && mrecCreated) sdk->HideAdView(AdUnitFormat::Mrec);
}

void DirectNetworkAdapter::DestroyMREC() {
  if (SimulatedAdNetwork* sdk = Sdk(); sdk && mrecCreated) sdk->DestroyAdView(AdUnitFormat::Mrec);
  mrecCreated = false;
}

}  // namespace cakery
