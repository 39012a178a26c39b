#include "ads/RewardedAdAdapter.h"

#include "monetization/AdsManager.h"
#include "platform/core/Log.h"

namespace cakery {

void RewardedAdAdapter::Describe(ClassBuilder<RewardedAdAdapter>& c) {
  c.Field("PlacementName", &RewardedAdAdapter::PlacementName)
      .Field("OnRewardComplete", &RewardedAdAdapter::OnRewardComplete)
      .Handler("CallRewardedAd", &RewardedAdAdapter::CallRewardedAd);
}

void RewardedAdAdapter::CallRewardedAd() {
  AdsManager* ads = AdsManager::Instance.Get();
  if (!ads) {
    Log::Warning("no ad service for the rewarded ad at " + PlacementName);
    return;
  }
  // The reward may come after the scene has gone; then there is nothing left to unlock.
  ads->ShowRewarded(
      [self = Ref<RewardedAdAdapter>(this)] {
        if (self) self->OnRewardComplete.Invoke();
      },
      PlacementName);
}

}  // namespace cakery
