/*
 * Drives the ad service against simulated ad networks on a fixed frame clock and checks which ads
 * show, when rewards run and what happens to banners. Tests adjust the shared `config` before the
 * service is built, since building it also creates the simulated networks from that config. Calls
 * on `AdsManager` then leave trace events, which the fixture counts by operation, format and
 * network, while timers and flags are read straight from the service. Time passes only when a test
 * steps frames, so an assertion placed right after a call sees its immediate effect.
 */
#include <gtest/gtest.h>

#include "ads/AdsRemoteSettings.h"
#include "monetization/AdsManager.h"
#include "monetization/MonetizationTestSupport.h"

namespace cakery::testing {
namespace {

class AdsManagerFixture : public ServiceFixture {
 protected:
  // The service with both networks started and their first ads loaded.
  AdsManager& Started() {
    // Starting takes 0.1 s and the first loads 0.2 s, so the 0.5 s that `StartNetworks` runs
    // covers both. Fill rates must be set before this call, or the first loads have already
    // landed.
    AdsManager& ads = MakeService();
    StartNetworks(ads);
    return ads;
  }
  // The settings record is static, so it can be set before any service exists; the fixture resets
  // it after the test.
  void WithDelay(int seconds) {
    AdsRemoteSettings record;
    record.NextInterstitialDelay = seconds;
    AdsManager::SetRemoteSettings(record);
  }
};

// ---- interstitial spacing

TEST_F(AdsManagerFixture, InterstitialsAreSpacedByTheRecordsDelayWhicheverPlacementAsks) {
  WithDelay(4);
  AdsManager& ads = Started();
  ASSERT_TRUE(ads.HasInterstitial()) << "right after launch the first interstitial is allowed";

  ads.ShowInterstitial("OvenScene");
  EXPECT_EQ(AdOps("show", "interstitial", "mediation"), 1);
  RunFor(2);  // 1.5 s of ad, closed, then 0.5 s of play; the next one is loaded
  // Proves an ad is loaded, so the refusals below can only come from the spacing.
  ASSERT_TRUE(Mediation().IsReady(AdUnitFormat::Interstitial));
  EXPECT_FALSE(ads.HasInterstitial());
  EXPECT_FALSE(ads.ReadyForNextInterstitial());

  ads.ShowInterstitial("SceneComplete");
  // No network is named here, so a show by the direct network standing in would be counted too.
  EXPECT_EQ(AdOps("show", "interstitial"), 1) << "a second placement is held back too";

  RunFor(3.4);  // 3.9 s of play since the first show: the game's time stood still behind the ad
  EXPECT_FALSE(ads.HasInterstitial());
  RunFor(0.2);  // just past 4 s of game time
  EXPECT_TRUE(ads.HasInterstitial());
  ads.ShowInterstitial("SceneComplete");
  EXPECT_EQ(AdOps("show", "interstitial"), 2);
}

TEST_F(AdsManagerFixture, TheDirectNetworkStandsInWhenTheMediationNetworkHasNoInterstitial) {
  // A fill rate of 0 leaves this network without an interstitial, while the direct one still fills
  // at the default rate of 1.
  config.mediation.Format(AdUnitFormat::Interstitial).fillRate = 0;
  AdsManager& ads = Started();
  ads.ShowInterstitial("AfterWisking");
  EXPECT_EQ(AdOps("show", "interstitial", "mediation"), 0);
  EXPECT_EQ(AdOps("show", "interstitial", "direct"), 1);
  // The timers hold the game time at which the next ad is allowed, not a countdown. No frame has
  // run since the show, so the current time is still the time of the show. The spacing is 10 s
  // here because this test sets no record, and an interstitial pushes the app-open timer back as
  // well.
  EXPECT_DOUBLE_EQ(ads.InterstitialTimer, engine.time.time + 10);
  EXPECT_DOUBLE_EQ(ads.AppOpenTimer, engine.time.time + ads.NextAppOpenDelay);
}

TEST_F(AdsManagerFixture, WithNothingReadyNothingShowsAndNoSpacingStarts) {
  config.mediation.Format(AdUnitFormat::Interstitial).fillRate = 0;
  config.direct.Format(AdUnitFormat::Interstitial).fillRate = 0;
  AdsManager& ads = Started();
  ads.ShowInterstitial("OvenScene");
  EXPECT_EQ(AdOps("show"), 0);
  // A request that shows nothing leaves the timer at 0, so the next one is not held back by it.
  EXPECT_EQ(ads.InterstitialTimer, 0);
}

// ---- rewarded ads

TEST_F(AdsManagerFixture, ARewardedRequestFallsBackToTheMediationInterstitialAndRewardsOnceOnClose) {
  // With rewarded ads empty on both networks, the mediation interstitial is what remains to carry
  // the reward.
  config.mediation.Format(AdUnitFormat::Rewarded).fillRate = 0;
  config.direct.Format(AdUnitFormat::Rewarded).fillRate = 0;
  AdsManager& ads = Started();
  int rewards = 0;
  ads.ShowRewarded([&] { ++rewards; }, "UnlockCake");

  EXPECT_EQ(AdOps("show", "interstitial", "mediation"), 1);
  // The running interstitial is marked as a rewarded one, and that mark is also the key of the
  // placement event checked below.
  EXPECT_EQ(ads.InterstitialType(), AdFormat::RewardedInt);
  // Ten frames are about 0.17 s, well inside the 1.5 s the ad stays up.
  Step(10);
  EXPECT_EQ(rewards, 0) << "not before the interstitial closes";
  RunFor(2);
  EXPECT_EQ(rewards, 1);
  // The stored callback is emptied once it has run, which is what keeps a later close from
  // rewarding again.
  EXPECT_FALSE(ads.OnRewardComplete);
  auto placements = Analytics("Placements");
  ASSERT_EQ(placements.size(), 1u);
  EXPECT_EQ(placements[0], nlohmann::json({{"RewardedInt", "UnlockCake"}}));

  // Lifts the spacing, which would otherwise refuse the second interstitial and leave the last
  // check proving nothing.
  ads.ResetInterstitialTime();
  ads.ShowInterstitial("SceneComplete");
  EXPECT_EQ(AdOps("show", "interstitial", "mediation"), 2);
  RunFor(2);
  EXPECT_EQ(rewards, 1) << "a later interstitial does not run it again";
}

TEST_F(AdsManagerFixture, AnEarnedRewardRunsTheCallbackOnce) {
  AdsManager& ads = Started();
  // The extra 0.5 s leaves room for the 0.2 s load after the delayed request.
  RunFor(MediationNetworkAdapter::kFirstRewardedDelay +
         0.5);  // the mediation network asks for its first rewarded ad late
  ASSERT_TRUE(ads.HasRewarded());
  int rewards = 0;
  ads.ShowRewarded([&] { ++rewards; }, "Dress");
  EXPECT_EQ(AdOps("show", "rewarded", "mediation"), 1);
  // Long enough for both the reward at 1 s and the ad closing itself at 1.5 s, so a second run of
  // the callback on close would show up.
  RunFor(3);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(AdOps("reward", "rewarded"), 1);
}

TEST_F(AdsManagerFixture, NoCallbackRunsWithoutAReward) {
  config.direct.rewardSeconds = 5;  // the ad closes itself after 1.5 s, before its reward
  // Emptying both mediation formats sends the request to the direct network's rewarded ad, the one
  // whose reward comes too late.
  config.mediation.Format(AdUnitFormat::Rewarded).fillRate = 0;
  config.mediation.Format(AdUnitFormat::Interstitial).fillRate = 0;
  AdsManager& ads = Started();
  int rewards = 0;
  ads.ShowRewarded([&] { ++rewards; }, "Dress");
  ASSERT_EQ(AdOps("show", "rewarded", "direct"), 1);
  RunFor(3);
  EXPECT_EQ(AdOps("closed", "rewarded", "direct"), 1);
  EXPECT_EQ(rewards, 0);

  // The next plain interstitial clears the pending callback, so closing it rewards nothing either.
  ads.ResetInterstitialTime();
  ads.ShowInterstitial("SceneComplete");
  ASSERT_EQ(AdOps("show", "interstitial", "direct"), 1);
  RunFor(3);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdsManagerFixture, OfflineARewardedRequestOnlySaysSo) {
  AdsManager& ads = Started();
  // The connection drops only after the ads are loaded, so it is the connection check and not an
  // empty network that stops the show.
  engine.device.online = false;
  int rewards = 0;
  ads.ShowRewarded([&] { ++rewards; }, "Dress");
  EXPECT_EQ(Toasts("Sorry, No Internet Connection!"), 1);
  // The callback is not kept, so no later ad can pay out this refused request.
  EXPECT_FALSE(ads.OnRewardComplete);
  EXPECT_EQ(AdOps("show"), 0);
}

TEST_F(AdsManagerFixture, AnInterstitialWithARewardIgnoresTheSpacing) {
  WithDelay(30);
  AdsManager& ads = Started();
  ads.ShowInterstitial("OvenScene");
  RunFor(2);
  int rewards = 0;
  ads.ShowInterstitial([&] { ++rewards; }, "Unlock");
  // Only about 0.5 s of the 30 s spacing has passed in game time, yet the overload that takes a
  // callback shows at once.
  EXPECT_EQ(AdOps("show", "interstitial"), 2);
  RunFor(2);
  EXPECT_EQ(rewards, 1);
}

// ---- banners

struct BannerCase {
  // Becomes the suffix of the generated test's name, so it must hold only letters, digits and
  // underscores and be unique in the list.
  const char* name;
  // Either 1 or 0, which makes the load's outcome certain rather than a matter of chance.
  double mediationBannerFill;
  bool stillWanted;  // the game still wants the banner when the mediation banner's result arrives
  bool mediationVisible;
  bool directVisible;
};

// Takes the parameter interface alone, because the fixture already brings gtest's `Test` base and
// `TestWithParam` would add a second one.
class BannerReactions : public AdsManagerFixture, public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerReactions, FollowTheMediationBannersLoadResult) {
  const BannerCase& c = GetParam();
  config.mediation.Format(AdUnitFormat::Banner).fillRate = c.mediationBannerFill;
  // The latencies order the events: the direct banner arrives at about 0.1 s and the mediation
  // result at 0.5 s. The check at 0.3 s falls between them, and the final one at 0.8 s comes after
  // both.
  config.mediation.Format(AdUnitFormat::Banner).loadLatency = 0.5;
  config.direct.Format(AdUnitFormat::Banner).loadLatency = 0.1;
  AdsManager& ads = MakeService();
  // Goes through the real start-up routine instead of `StartNetworks`, so the test waits for both
  // networks to report themselves started.
  ads.Initialize_AdNetworks();
  ASSERT_TRUE(RunUntil([&] { return ads.DirectNetwork->isInitialized && ads.MediationNetwork->isInitialized; }));
  RunFor(4);

  ads.ShowBanner();
  EXPECT_TRUE(ads.MediationNetwork->bannerCreated) << "the first ShowBanner creates the mediation banner";
  RunFor(0.3);
  EXPECT_TRUE(Direct().AdViewVisible(AdUnitFormat::Banner)) << "the direct banner covers until then";
  if (!c.stillWanted) ads.HideBanner();
  RunFor(0.5);

  // The load result is recorded whether or not the banner is still wanted; only visibility depends
  // on that.
  EXPECT_EQ(ads.MediationNetwork->bannerLoaded, c.mediationBannerFill > 0);
  EXPECT_EQ(Mediation().AdViewVisible(AdUnitFormat::Banner), c.mediationVisible);
  EXPECT_EQ(Direct().AdViewVisible(AdUnitFormat::Banner), c.directVisible);
}

// A loaded and wanted mediation banner replaces the direct one, a failed load leaves the direct
// one up, and an unwanted banner leaves both hidden. `FailedWanted`, for example, shows the direct
// banner at 0.3 s and still shows it at 0.8 s.
INSTANTIATE_TEST_SUITE_P(Cases, BannerReactions,
                         ::testing::Values(BannerCase{"LoadedWanted", 1, true, true, false},
                                           BannerCase{"LoadedUnwanted", 1, false, false, false},
                                           BannerCase{"FailedWanted", 0, true, false, true},
                                           BannerCase{"FailedUnwanted", 0, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerFixture, HideAllBannersRemembersWhatWasWantedAndResumeBringsItBack) {
  AdsManager& ads = Started();
  ads.ShowBanner();
  ads.ShowMREC();
  RunFor(0.5);
  ASSERT_TRUE(Direct().AdViewVisible(AdUnitFormat::Mrec));
  ads.HideAllBanners();
  // What was wanted moves from the status flags to the `WasActive` flags, from which the resume
  // restores it.
  EXPECT_TRUE(ads.BannerWasActive);
  EXPECT_TRUE(ads.MrecWasActive);
  EXPECT_FALSE(ads.BannerStatus);
  EXPECT_FALSE(Direct().AdViewVisible(AdUnitFormat::Mrec));
  ads.ResumeAllBanners();
  EXPECT_TRUE(ads.BannerStatus);
  EXPECT_TRUE(ads.MrecStatus);
  // Checked without stepping a frame: the rectangle is back as soon as the resume returns.
  EXPECT_TRUE(Direct().AdViewVisible(AdUnitFormat::Mrec));
}

// An app-open ad under the no-internet popup: its close must not bring the banner back while the popup is up.
TEST_F(AdsManagerFixture, HoldsNestAndOnlyTheLastResumeBringsTheBannerBack) {
  AdsManager& ads = Started();
  ads.ShowBanner();
  RunFor(0.5);
  ads.HideAllBanners();  // the popup
  ads.HideAllBanners();  // an app-open ad
  ads.ShowBanner();      // a scene asks meanwhile
  // Two holds minus one resume leaves one, so the request made meanwhile is remembered but not
  // shown.
  ads.ResumeAllBanners();
  RunFor(0.5);
  EXPECT_FALSE(ads.BannerStatus);
  EXPECT_FALSE(Direct().AdViewVisible(AdUnitFormat::Banner));
  EXPECT_FALSE(Mediation().AdViewVisible(AdUnitFormat::Banner));
  ads.ResumeAllBanners();
  RunFor(0.5);
  EXPECT_TRUE(ads.BannerStatus);
  // Either network may be carrying the banner at this point, so one visible view is enough.
  EXPECT_TRUE(Direct().AdViewVisible(AdUnitFormat::Banner) || Mediation().AdViewVisible(AdUnitFormat::Banner));
}

TEST_F(AdsManagerFixture, RepositioningToTheSamePlaceKeepsTheBanners) {
  AdsManager& ads = Started();
  ads.ShowBanner();
  RunFor(0.5);
  // Bottom and full width are already in force, so the views survive. The second call changes both
  // values and drops the existing view, which was made for the old place.
  ads.RepositionBanner(BannerPosition::Bottom, BannerWidth::Full);
  EXPECT_TRUE(Direct().AdViewCreated(AdUnitFormat::Banner));
  ads.RepositionBanner(BannerPosition::Top, BannerWidth::Half);
  EXPECT_FALSE(Direct().AdViewCreated(AdUnitFormat::Banner));
  EXPECT_EQ(ads.BannerPos, BannerPosition::Top);
  EXPECT_EQ(ads.BannerSize, BannerWidth::Half);
}

// ---- app-open ads, first launch, privacy policy, memory

TEST_F(AdsManagerFixture, AnAppOpenAdHidesTheWantedBannerAndBringsItBackWhenItCloses) {
  AdsManager& ads = Started();
  // Marks the first launch as over; otherwise this could count as one and be treated differently.
  engine.store().SetInt("FirstLaunch", 1);
  ads.ShowBanner();
  RunFor(6);  // past the app-open spacing
  ads.OnAppStateChanged(1);
  Step();
  EXPECT_EQ(AdOps("show", "app-open", "mediation"), 1);
  EXPECT_FALSE(ads.BannerStatus);
  EXPECT_TRUE(ads.BannerWasActive);
  RunFor(2);
  EXPECT_EQ(AdOps("closed", "app-open"), 1);
  EXPECT_TRUE(ads.BannerStatus);

  ads.OnAppStateChanged(1);
  Step();
  EXPECT_EQ(AdOps("show", "app-open"), 1) << "the next one waits for NextAppOpenDelay";
}

TEST_F(AdsManagerFixture, FamilyAppsNeverShowAppOpenAds) {
  AdsManager& ads = Started();
  // Set after start-up and followed by the same 6 s wait as above, so the spacing is not what
  // holds the ad back.
  ads.IsForFamily = true;
  RunFor(6);
  ads.ShowAppOpen();
  EXPECT_EQ(AdOps("show", "app-open"), 0);
}

TEST_F(AdsManagerFixture, OnlyTheFirstQuestionOfTheFirstLaunchIsAFirstLaunch) {
  AdsManager& ads = MakeService();
  // Starts out true so that the two outcomes differ: a skipped call leaves it true, an applied one
  // turns it false.
  ads.MediationNetwork->ShowAppOpenOnLoad = true;
  ads.SetAppOpenAutoShow(false);
  EXPECT_TRUE(ads.MediationNetwork->ShowAppOpenOnLoad) << "the first launch skips it";
  EXPECT_EQ(engine.store().GetInt("FirstLaunch"), 1);
  // Asking has a side effect: the first question stores the flag, so every later caller gets
  // false. Adding an earlier call to `IsFirstLaunch` would therefore use up the answer meant for
  // another.
  EXPECT_FALSE(ads.IsFirstLaunch());
  ads.SetAppOpenAutoShow(false);
  EXPECT_FALSE(ads.MediationNetwork->ShowAppOpenOnLoad);
}

TEST_F(AdsManagerFixture, ThePrivacyPolicyOpensOutsideTheGameOrSaysItIsMissingOrCannotBeOpened) {
  AdsManager& ads = MakeService();
  ads.PrivacyPolicy.clear();
  ads.VisitPrivacyPolicy();
  EXPECT_EQ(Toasts("PrivacyPolicy is missing!"), 1);
  // App-open ads are pushed back 5 s even when there is no page to open.
  EXPECT_DOUBLE_EQ(ads.AppOpenTimer, engine.time.time + 5);
  ads.PrivacyPolicy = "https://example.com/privacy";
  ads.VisitPrivacyPolicy();
  auto urls = Events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["address"], "https://example.com/privacy");
  EXPECT_EQ(Toasts("The privacy policy could not be opened"), 0);

  // An address nothing can open: the player is told.
  ads.PrivacyPolicy = "javascript:alert(1)";
  ads.VisitPrivacyPolicy();
  EXPECT_EQ(Toasts("The privacy policy could not be opened"), 1);
}

TEST_F(AdsManagerFixture, RamIsGigabytesWithOneDecimalRoundedUpMeasuredOnce) {
  AdsManager& ads = MakeService();
  // Megabytes are divided by 1024 and rounded up to a tenth: 3001 gives 2.93 and so 3.0, while
  // 2049 gives 2.001 and so 2.1.
  for (auto [mb, gb] : {std::pair{3000, 3.0f}, {3001, 3.0f}, {2048, 2.0f}, {2049, 2.1f}, {512, 0.5f}}) {
    // Puts the cache back to unmeasured, without which each pass would return the first result.
    ads.RamSize = -1;
    engine.device.memoryMb = mb;
    EXPECT_FLOAT_EQ(ads.Ram(), gb) << mb << " MB";
  }
  engine.device.memoryMb = 8192;
  EXPECT_FLOAT_EQ(ads.Ram(), 0.5f) << "cached";
}

TEST_F(AdsManagerFixture, ALaterCopyDestroysItselfAndASecondStartOnlyLogs) {
  AdsManager& ads = MakeService();
  // Has its own name so that the lookup below cannot find the original instead.
  GameObject& copy = engine.CreateObject("AdsManager (copy)");
  copy.AddComponent<AdsManager>();
  Step();
  EXPECT_EQ(engine.Find("AdsManager (copy)"), nullptr);
  EXPECT_EQ(AdsManager::Instance.Get(), &ads);

  ads.Initialize_AdNetworks();
  int sequences = ads.RunningSequences();
  ads.Initialize_AdNetworks();
  // An unchanged count shows that the second call launched no further start-up sequence.
  EXPECT_EQ(ads.RunningSequences(), sequences);
}

}  // namespace
}  // namespace cakery::testing
