/*
 * Serves a JSON document from a temporary file and checks what the ad service's own fetch makes of
 * it. Serve writes the file and points the service at it, so it has to run before Fetch, which
 * starts the request and steps half a second of frames. The results are read from the static
 * AdsManager::RemoteSettings() and, for a record that is taken, from the settings store as well.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ads/AdsRemoteSettings.h"
#include "monetization/FetchAdsRemoteSettings.h"
#include "monetization/MonetizationTestSupport.h"

namespace cakery::testing {
namespace {

class FetchAdsRemoteSettingsFixture : public ServiceFixture {
 protected:
  ~FetchAdsRemoteSettingsFixture() override { std::filesystem::remove(file_); }

  // Serves text as the remote document from a file:// address.
  void Serve(const std::string& text) {
    std::ofstream(file_) << text;
    MonetizationServices::SetRemoteConfigUrl("file://" + file_.string());
  }
  // Starts the service's own fetch and waits for it to land.
  void Fetch(AdsManager& ads) {
    ads.RemoteConfig->Initialize();
    RunFor(0.5);
  }

  // The process id in the name keeps test processes that run side by side from sharing one
  // document.
  std::filesystem::path file_ =
      std::filesystem::temp_directory_path() / ("cakery-ads-fetch-" + std::to_string(::getpid()) + ".json");
};

TEST_F(FetchAdsRemoteSettingsFixture, AFetchedRecordReplacesTheHeldOneAndIsStored) {
  // The record travels as a JSON string inside the outer JSON, hence the escaped quotes. It leaves
  // out levelOrder to show that a missing field takes its default.
  Serve(R"({"AdsSettings": "{\"NextInterstitialDelay\": 25, \"OvenAd\": false}"})");
  AdsManager& ads = MakeService();
  Fetch(ads);
  EXPECT_EQ(AdsManager::RemoteSettings().NextInterstitialDelay, 25);
  EXPECT_FALSE(AdsManager::RemoteSettings().OvenAd);
  EXPECT_EQ(AdsManager::RemoteSettings().levelOrder, AdsRemoteSettings::kDefaultLevelOrder);
  auto stored = AdsRemoteSettings::FromJson(engine.store().GetString("RemoteValues"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->NextInterstitialDelay, 25);
}

struct KeptCase {
  const char* name;
  const char* document;
};

class FetchKeepsTheRecord : public FetchAdsRemoteSettingsFixture, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(FetchKeepsTheRecord, WhenThereIsNothingToTake) {
  AdsRemoteSettings held;
  held.NextInterstitialDelay = 7;
  AdsManager::SetRemoteSettings(held);
  Serve(GetParam().document);
  AdsManager& ads = MakeService();
  Fetch(ads);
  EXPECT_EQ(AdsManager::RemoteSettings(), held);
}

// The empty object parses without error, yet it must count as nothing to take and not as a record
// made of defaults, which would wipe the held delay of 7.
INSTANTIATE_TEST_SUITE_P(Cases, FetchKeepsTheRecord,
                         ::testing::Values(KeptCase{"EmptyObject", R"({"AdsSettings": "{}"})"},
                                           KeptCase{"NoKey", R"({"Other": 1})"},
                                           KeptCase{"MalformedDocument", "{not json"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cakery::testing
