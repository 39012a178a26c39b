/*
 * Tests for two components that raise OnRewardComplete once a rewarded ad pays out. The plain one
 * raises on each earned reward and stores nothing; the permanent one also stores 1 under its
 * object's name and raises again from that mark at a later start. A typical test adds an adapter
 * to a named object, calls CallRewardedAd and steps frames until the ad has closed. Results are
 * read from a shared counter, the settings store and the recorded ad events.
 */
#include <gtest/gtest.h>

#include <string>

#include "ads/AdsTestSupport.h"
#include "ads/PermanentRewardedAdAdapter.h"
#include "ads/RewardedAdAdapter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/services/Services.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

using testing::LiveAdsFixture;

class RewardedUnlock : public LiveAdsFixture {
 protected:
  // A rewarded-unlock object whose event counts how often it was raised.
  template <class Adapter>
  Adapter& MakeAdapter(const std::string& name) {
    GameObject& object = engine.CreateObject(name);
    Adapter& adapter = object.AddComponent<Adapter>();
    // Adapters made here all feed the same counter, so a test with two of them sees their sum.
    adapter.OnRewardComplete.AddListener([this] { ++raised; });
    return adapter;
  }
  // Frames until the rewarded ad has closed again (headless it closes itself after a second).
  void WatchTheAd() {
    // Without these frames the loop could find no ad up yet and end at once.
    LiveFrames(2);
    // The limit of 180 frames makes an ad that stays open fail the assertion below instead of
    // hanging. That assertion leaves only this helper; the calling test goes on.
    for (int i = 0; i < 180 && sdks->FullScreenAdShowing(); ++i) LiveFrames(1);
    ASSERT_FALSE(sdks->FullScreenAdShowing());
  }

  int raised = 0;
};

TEST_F(RewardedUnlock, PermanentMarkRaisesTheEventAtStartWithoutAnAd) {
  struct Case {
    const char* name;
    int stored;  // -1: no mark
    int expectRaised;
  };
  for (Case c :
       {Case{"StrawberryCake", 1, 1}, Case{"GoldSprinkles", -1, 0}, Case{"SilverBow", 0, 0}, Case{"Cherry", 2, 0}}) {
    SCOPED_TRACE(c.name);
    raised = 0;
    // Only a stored 1 unlocks: a missing key, 0 and 2 all leave the event silent.
    if (c.stored >= 0) engine.store().SetInt(c.name, c.stored);
    MakeAdapter<PermanentRewardedAdAdapter>(c.name);
    Frames(2);
    EXPECT_EQ(raised, c.expectRaised);
  }
  EXPECT_TRUE(AdEvents("show").empty());
}

TEST_F(RewardedUnlock, EarnedRewardStoresTheMarkUnderTheObjectsNameThenRaises) {
  StartAds();
  auto& adapter = MakeAdapter<PermanentRewardedAdAdapter>("GoldSprinkles");
  int markWhenRaised = -1;
  adapter.OnRewardComplete.AddListener([&] { markWhenRaised = engine.store().GetInt("GoldSprinkles"); });
  LiveFrames(1);
  adapter.CallRewardedAd();
  WatchTheAd();
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(markWhenRaised, 1) << "the mark is stored before the event";
  std::vector<nlohmann::json> shows = AdEvents("show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["placement"], "GoldSprinkles");
}

TEST_F(RewardedUnlock, MarkOfAnEarlierRunUnlocksAgainWhenTheSceneStarts) {
  StartAds();
  MakeAdapter<PermanentRewardedAdAdapter>("GoldSprinkles").CallRewardedAd();
  WatchTheAd();
  ASSERT_EQ(raised, 1);
  // Cleared so that the 1 expected below can come only from a raise after the second adapter was
  // added.
  raised = 0;
  MakeAdapter<PermanentRewardedAdAdapter>("GoldSprinkles");  // the scene opened again
  LiveFrames(2);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(AdEvents("show").size(), 1u) << "no second ad";
}

TEST_F(RewardedUnlock, PlainAdapterRaisesOnEachEarnedRewardAndStoresNothing) {
  StartAds();
  auto& adapter = MakeAdapter<RewardedAdAdapter>("Sprinkles");
  adapter.PlacementName = "ExtraSprinkles";
  LiveFrames(1);
  for (int use = 1; use <= 2; ++use) {
    adapter.CallRewardedAd();
    WatchTheAd();
    LiveFrames(30);  // the next rewarded ad loads
    EXPECT_EQ(raised, use);
  }
  EXPECT_EQ(AdEvents("show").size(), 2u) << "every use costs an ad";
  // Neither the object's name nor the placement name may turn up as a key.
  EXPECT_FALSE(engine.store().HasKey("Sprinkles"));
  EXPECT_FALSE(engine.store().HasKey("ExtraSprinkles"));
  EXPECT_EQ(AdEvents("show")[0]["placement"], "ExtraSprinkles");
}

TEST_F(RewardedUnlock, AdClosedBeforeItsRewardRaisesNothingAndStoresNothing) {
  StartAds(/*rewardSeconds=*/5.0);  // the headless ad closes itself after a second
  auto& plain = MakeAdapter<RewardedAdAdapter>("Sprinkles");
  plain.PlacementName = "ExtraSprinkles";
  auto& permanent = MakeAdapter<PermanentRewardedAdAdapter>("GoldSprinkles");
  LiveFrames(1);
  plain.CallRewardedAd();
  WatchTheAd();
  LiveFrames(30);
  permanent.CallRewardedAd();
  WatchTheAd();
  EXPECT_EQ(AdEvents("show").size(), 2u);
  EXPECT_TRUE(AdEvents("reward").empty());
  // The counter is shared, so 0 covers both adapters.
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(engine.store().HasKey("GoldSprinkles"));
}

TEST_F(RewardedUnlock, OfflineRequestShowsTheMessageAndNeverRewards) {
  StartAds();
  engine.device.online = false;
  auto& permanent = MakeAdapter<PermanentRewardedAdAdapter>("GoldSprinkles");
  LiveFrames(1);
  permanent.CallRewardedAd();
  LiveFrames(120);
  EXPECT_TRUE(AdEvents("show").empty());
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(engine.store().HasKey("GoldSprinkles"));
  EXPECT_NE(traceText.str().find("Sorry, No Internet Connection!"), std::string::npos);
}

TEST_F(RewardedUnlock, RewardEarnedAfterTheSceneWentIsStillRemembered) {
  StartAds();
  GameObject& object = engine.CreateObject("GoldSprinkles");
  object.AddComponent<PermanentRewardedAdAdapter>();
  LiveFrames(1);
  object.GetComponent<PermanentRewardedAdAdapter>()->CallRewardedAd();
  // Destroyed before another frame runs, so the reward is earned without the object and the name
  // used for the mark has to outlive it.
  engine.Destroy(object);
  WatchTheAd();
  EXPECT_EQ(engine.store().GetInt("GoldSprinkles"), 1);
}

}  // namespace
}  // namespace cakery
