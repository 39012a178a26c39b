#pragma once

#include <string>

#include "monetization/AdNetworkBase.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

class SimulatedAdNetwork;

// The direct network: full-screen ads when the mediation network has none ready, the fallback banner and the
// only source of the medium-rectangle ad.
class DirectNetworkAdapter : public AdNetworkBase {
 public:
  // The ad unit identifiers, taken from AdsManager once the SDK has started.
  std::string bannerId, mrecId, interstitialId, rewardedId;
  bool bannerCreated = false;
  bool mrecCreated = false;

  void Initialize() override;
  bool HasInterstitial(bool doRequest) override;
  bool HasRewarded(bool doRequest) override;
  void ShowInterstitial() override;
  void ShowRewarded() override;
  void ShowBanner() override;
  void HideBanner() override;
  void DestroyBanner() override;
  void ShowMREC();
  void HideMREC();
  void DestroyMREC();

  void RequestInterstitial();
  void RequestRewardedAd();

  static void Describe(ClassBuilder<DirectNetworkAdapter>& c);

 private:
  SimulatedAdNetwork* Sdk() const;
  void Listen(SimulatedAdNetwork& sdk);
  void OnSdkInitialized();
};

}  // namespace cakery
