/*
 * Ties the ad scripts to their scene-file names and passes a reset on to the remote services.
 */
#include "ads/AdsScripts.h"

#include "ads/AnimCom.h"
#include "ads/LoadingBetweenAd.h"
#include "ads/PermanentRewardedAdAdapter.h"
#include "ads/PrivacyPolicyBtn.h"
#include "ads/RemoteServicesManager.h"
#include "ads/RewardedAdAdapter.h"
#include "ads/SplashLoadingDummy.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// A name here has to match the scene files letter for letter, so renaming a C++ class must leave
// its string as it is.
void RegisterAdsScripts(ClassRegistry& registry) {
  registry.Register<AnimCom>("AnimCom");
  registry.Register<LoadingBetweenAd>("LoadingBetweenAd");
  registry.Register<RewardedAdAdapter>("RewardedAdAdapter");
  registry.Register<PermanentRewardedAdAdapter>("PermanentRewardedAdAdapter");
  registry.Register<SplashLoadingDummy>("SplashLoadingDummy");
  registry.Register<PrivacyPolicyBtn>("PrivacyPolicyBtn");
}

void ResetAdsStatics() { RemoteServicesManager::ResetStatics(); }

}  // namespace cakery
