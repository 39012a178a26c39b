/*
 * Follows the service's start-up routine from Initialize_AdNetworks to the final analytics report.
 * The routine waits for a connection, fetches the remote record, gathers consent, and then starts
 * mediation, the remote services and the direct network before it reports. The tests watch its
 * progress from outside, through flags, attribution records and trace events, and step the engine
 * frame by frame to time it. Further cases cover a launch with consent already gathered, devices
 * with little memory, and the version report.
 */
#include <gtest/gtest.h>

#include <optional>

#include "ads/AdsRemoteSettings.h"
#include "ads/RemoteServicesManager.h"
#include "monetization/MonetizationTestSupport.h"
#include "platform/services/AttributionClient.h"

namespace cakery::testing {
namespace {

class StartupRoutine : public ServiceFixture {
 protected:
  StartupRoutine() {
    // With no start latency a network counts as initialized almost as soon as the routine starts
    // it, so the measured gaps are the routine's own. This has to precede MakeService, which
    // builds the SDKs from config.
    config.mediation.initLatency = 0;
    config.direct.initLatency = 0;
  }
  // Consent leaves a record with the attribution client when it is applied, and that record serves
  // as the visible sign of the step.
  bool ConsentApplied() const { return !MonetizationServices::Attribution().records().empty(); }
  bool Reported() const { return !Analytics("Extras").empty(); }
};

// Game time at which each step was first seen, one frame at a time.
struct Steps {
  // An empty value means the step has not been seen yet.
  std::optional<double> fetch, applied, mediation, remote, direct, reported;
};

TEST_F(StartupRoutine, WaitsForTheNetworkThenStartsEachPartOneSecondApartInOrder) {
  AdsManager& ads = MakeService();
  engine.device.online = false;
  ads.Initialize_AdNetworks();
  RunFor(2.5);
  EXPECT_FALSE(ads.RemoteConfig->hasInitialized) << "nothing starts while offline";
  EXPECT_FALSE(ConsentApplied());
  EXPECT_FALSE(Mediation().IsInitialized());

  engine.device.online = true;
  double online = engine.time.time;
  Steps s;
  auto note = [&](std::optional<double>& at, bool now) {
    // Keeps the first sighting only. These conditions stay true once reached, so without the test
    // for an empty value every frame would move the time forward.
    if (now && !at) at = engine.time.time;
  };
  ASSERT_TRUE(RunUntil([&] {
    note(s.fetch, ads.RemoteConfig->hasInitialized);
    note(s.applied, ConsentApplied());
    note(s.mediation, Mediation().IsInitialized());
    note(s.remote, RemoteServicesManager::hasInitialized.load());
    note(s.direct, Direct().IsInitialized());
    note(s.reported, Reported());
    return s.reported.has_value();
  }));
  ASSERT_TRUE(s.fetch && s.applied && s.mediation && s.remote && s.direct);
  // A frame and a half, 0.025 seconds. Steps are noticed only at frame boundaries, so a gap of one
  // second can come out a frame longer or shorter.
  const double frame = 1.5 / 60;
  EXPECT_LE(*s.fetch - online, 1 + frame) << "the offline wait tests again every second";
  EXPECT_LT(*s.fetch, *s.applied) << "consent is gathered first";
  EXPECT_NEAR(*s.mediation - *s.applied, 1, frame);
  EXPECT_NEAR(*s.remote - *s.mediation, 1, frame);
  EXPECT_NEAR(*s.direct - *s.remote, 1, frame);
  EXPECT_NEAR(*s.reported - *s.direct, 1, frame);

  auto extras = Analytics("Extras");
  ASSERT_EQ(extras.size(), 2u);
  EXPECT_EQ(extras[0], nlohmann::json::parse(R"({"Monetization":{"PersonalizedAds":{"False":"NOT_REQUIRED"}}})"));
  EXPECT_EQ(extras[1], nlohmann::json::parse(R"({"Monetization":{"Version":"3.0.0"}})"));
  auto record = MonetizationServices::Attribution().records().front();
  // Comparing the dumped text also pins the order of the keys, unlike the parsed comparisons
  // above.
  EXPECT_EQ(record["options"].dump(), R"({"eea":"0","ad_personalization":"0","ad_user_data":"0"})");
}

TEST_F(StartupRoutine, ALaunchAfterConsentWasGatheredDoesNotWaitForTheForm) {
  config.consent.updateLatency = 1000;  // the request never answers in this test
  engine.store().SetInt("UMP_initializeAds", 1);
  AdsManager& ads = MakeService();
  ads.Initialize_AdNetworks();
  ASSERT_TRUE(RunUntil([&] { return ConsentApplied(); }, 3));
  // A few frames at most. Waiting for the form would run into the three-second limit above, as the
  // request takes 1000 seconds.
  EXPECT_LT(engine.time.time, 0.1);
  EXPECT_TRUE(ads.ConsentSettings->isLoading) << "the request goes on in the background";
}

// 2048 and 2049 MB pin the boundary: a device with exactly 2048 still counts as small.
struct MemoryCase {
  const char* name;
  int memoryMb;
  bool mediationOn2GB;
  bool mediationStarts;
};

class MemoryGate : public StartupRoutine, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(MemoryGate, MediationStartsOnSmallDevicesOnlyWhenTheRecordAllowsIt) {
  const MemoryCase& c = GetParam();
  engine.device.memoryMb = c.memoryMb;
  AdsRemoteSettings record;
  record.ShowMediationOn2GB = c.mediationOn2GB;
  AdsManager::SetRemoteSettings(record);
  AdsManager& ads = MakeService();
  ads.Initialize_AdNetworks();
  ASSERT_TRUE(RunUntil([&] { return Reported(); }));
  // Loads take 0.2 seconds, so by now each started network has an interstitial ready for the show
  // below.
  RunFor(1);
  EXPECT_EQ(Mediation().IsInitialized(), c.mediationStarts);
  ads.ShowInterstitial("OvenScene");
  // When mediation was held back, the direct network has to serve the ad in its place.
  EXPECT_EQ(AdOps("show", "interstitial", c.mediationStarts ? "mediation" : "direct"), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MemoryGate,
                         ::testing::Values(MemoryCase{"Small", 2048, false, false},
                                           MemoryCase{"SmallAllowed", 2048, true, true},
                                           MemoryCase{"Large", 2049, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StartupRoutine, TheVersionIsReportedOncePerAppVersion) {
  AdsManager& ads = MakeService();
  ads.ReportAnalytics();
  ads.ReportAnalytics();
  auto versions = [&] {
    int n = 0;
    // Extras events also carry other payloads, such as PersonalizedAds. Those have no Version key
    // and add 0.
    for (auto& p : Analytics("Extras")) n += p["Monetization"].contains("Version");
    return n;
  };
  EXPECT_EQ(versions(), 1);
  // The last reported version is kept in the store under "AppVersion", so a changed version is
  // reported again and replaces it.
  AdsManager::appVersion = "9.9.9";
  ads.ReportAnalytics();
  EXPECT_EQ(versions(), 2);
  EXPECT_EQ(engine.store().GetString("AppVersion"), "9.9.9");
}

}  // namespace
}  // namespace cakery::testing
