/*
 * Loads the shipped Boot scene under the persistent root and checks that its data alone yields a
 * fully wired ad service that can start and serve an interstitial.
 */
#include <gtest/gtest.h>

#include "monetization/MonetizationTestSupport.h"
#include "platform/scene/SceneLoader.h"

namespace cakery::testing {
namespace {

class BootScene : public ServiceFixture {};

TEST_F(BootScene, BuildsTheWholeServiceOnKeptObjects) {
  // Only the simulated SDKs are made here, before the scene opens; the service itself must come
  // from the scene, not from MakeService.
  MakeSdks();
  engine.OpenPersistent(SceneLoader().LoadFile(std::string(CAKERY_TEST_DATA) + "/../../assets/scenes/Boot.json"));
  Step();
  AdsManager* ads = AdsManager::Instance.Get();
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(ads->gameObject().parent(), &engine.persistentRoot());
  EXPECT_TRUE(ads->MediationNetwork && ads->DirectNetwork && ads->ConsentSettings && ads->InternetPanel &&
              ads->RemoteConfig);
  EXPECT_FALSE(ads->MediationNetwork->ShowAppOpenOnLoad) << "no app-open ad arms itself over the first launch";
  EXPECT_EQ(ads->MediationInterstitial, config.mediation.Format(AdUnitFormat::Interstitial).adUnitId)
      << "identifiers the scene leaves empty come from the configuration";
  EXPECT_EQ(ads->AppID, config.direct.appKey);
  ASSERT_NE(ThreadDispatcher::instance.Get(), nullptr);
  EXPECT_EQ(ThreadDispatcher::instance->gameObject().name, "Thread Dispatcher");

  ads->Initialize_AdNetworks();
  ASSERT_TRUE(RunUntil([&] { return ads->DirectNetwork->isInitialized; }));
  // Initialisation does not mean an ad is in stock, so a further second is given for the first
  // interstitial to load.
  RunFor(1);
  EXPECT_TRUE(ads->HasInterstitial()) << "the configured identifiers serve ads";
}

}  // namespace
}  // namespace cakery::testing
