/*
 * Checks how ad and consent settings are read from JSON, in memory through FromJson and from disk
 * through Load. Keys that are present replace the defaults and absent ones leave them alone, so
 * some tests compare against a default-constructed AdSdkConfig. For a bad value FromJson throws
 * std::invalid_argument with a message starting with the dotted key, while Load reports it as a
 * SceneError that also carries the file name. The last test covers the mapping between ad formats
 * and the names used as JSON keys.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/scene/SceneError.h"
#include "platform/services/AdSdkConfig.h"

namespace cakery {
namespace {

TEST(AdSdkConfigTest, ReadsEveryNetworkAndConsentKeyAndKeepsDefaultsForTheRest) {
  auto config = AdSdkConfig::FromJson(nlohmann::json::parse(R"({
    "ads": {
      "direct": {
        "appKey": "app-1", "initLatency": 2, "closeDelay": 4, "rewardSeconds": 7, "headlessShowSeconds": 9,
        "formats": {
          "banner": {"adUnitId": "b-1", "loadLatency": 0.5, "fill": false, "revenue": 0.25},
          "rewarded": {"fill": 0.4},
          "app-open": {"fill": true}
        }
      }
    },
    "consent": {"inEea": false, "formRequired": false, "headlessAnswer": "reject-all", "purposeCount": 10,
                "updateLatency": 1.5, "updateFails": true}
  })"));
  const AdNetworkSettings& d = config.direct;
  EXPECT_EQ(d.name, "direct");
  EXPECT_EQ(d.appKey, "app-1");
  EXPECT_DOUBLE_EQ(d.initLatency, 2);
  EXPECT_DOUBLE_EQ(d.closeDelay, 4);
  EXPECT_DOUBLE_EQ(d.rewardSeconds, 7);
  EXPECT_DOUBLE_EQ(d.headlessShowSeconds, 9);
  EXPECT_EQ(d.Format(AdUnitFormat::Banner).adUnitId, "b-1");
  EXPECT_DOUBLE_EQ(d.Format(AdUnitFormat::Banner).loadLatency, 0.5);
  // In the JSON, fill is a boolean or a rate: false is stored as 0, the number 0.4 is kept and
  // true becomes 1.
  EXPECT_DOUBLE_EQ(d.Format(AdUnitFormat::Banner).fillRate, 0);
  EXPECT_DOUBLE_EQ(d.Format(AdUnitFormat::Banner).revenue, 0.25);
  EXPECT_DOUBLE_EQ(d.Format(AdUnitFormat::Rewarded).fillRate, 0.4);
  EXPECT_DOUBLE_EQ(d.Format(AdUnitFormat::AppOpen).fillRate, 1);
  EXPECT_EQ(d.Format(AdUnitFormat::Interstitial).adUnitId,
            AdSdkConfig().direct.Format(AdUnitFormat::Interstitial).adUnitId)
      << "a format left out keeps its default";
  EXPECT_EQ(config.mediation.name, "mediation") << "a network left out keeps its defaults";
  EXPECT_FALSE(config.consent.inEea);
  EXPECT_FALSE(config.consent.formRequired);
  EXPECT_EQ(config.consent.headlessAnswer, "reject-all");
  EXPECT_EQ(config.consent.purposeCount, 10);
  EXPECT_DOUBLE_EQ(config.consent.updateLatency, 1.5);
  EXPECT_TRUE(config.consent.updateFails);
}

TEST(AdSdkConfigTest, AWrongValueIsRefusedNamingItsKey) {
  struct Case {
    const char* json;
    const char* key;
  };
  // Between them the cases cover a wrong type, a number out of range (a fill of 1.5, a latency of
  // -1, a purposeCount of 0), an array in place of an object and a string outside the accepted
  // set.
  const Case cases[] = {
      {R"({"ads": {"mediation": {"appKey": 5}}})", "ads.mediation.appKey"},
      {R"({"ads": {"direct": {"formats": {"banner": {"fill": 1.5}}}}})", "ads.direct.formats.banner.fill"},
      {R"({"ads": {"direct": {"formats": {"mrec": {"fill": "yes"}}}}})", "ads.direct.formats.mrec.fill"},
      {R"({"ads": {"mediation": {"formats": {"rewarded": {"loadLatency": -1}}}}})",
       "ads.mediation.formats.rewarded.loadLatency"},
      {R"({"ads": {"mediation": {"formats": []}}})", "ads.mediation.formats"},
      {R"({"ads": []})", "ads"},
      {R"({"consent": {"inEea": "yes"}})", "consent.inEea"},
      {R"({"consent": {"headlessAnswer": "maybe"}})", "consent.headlessAnswer"},
      {R"({"consent": {"purposeCount": 0}})", "consent.purposeCount"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      AdSdkConfig::FromJson(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const std::invalid_argument& e) {
      // With position 0, rfind can match at the start alone, so the message has to begin with the
      // key; the wording after it is free.
      EXPECT_EQ(std::string(e.what()).rfind(c.key, 0), 0u) << e.what();
    }
  }
}

TEST(AdSdkConfigTest, TheGamesConfigurationLoadsWithItsTestIdentifiers) {
  // This is the game's real configuration, two folders above the test data, so editing it can
  // break this test: app keys and ad unit ids must begin with "test-".
  std::filesystem::path file = std::filesystem::path(CAKERY_TEST_DATA) / ".." / ".." / "config" / "game.json";
  AdSdkConfig config = AdSdkConfig::Load(file);
  for (const AdNetworkSettings* n : {&config.mediation, &config.direct}) {
    SCOPED_TRACE(n->name);
    EXPECT_EQ(n->appKey.rfind("test-", 0), 0u);
    for (const AdFormatSettings& f : n->formats) EXPECT_EQ(f.adUnitId.rfind("test-", 0), 0u) << f.adUnitId;
  }
  std::ifstream in(file);
  // The last argument lets the parser skip comments, which strict JSON would reject; the one
  // before it keeps syntax errors throwing.
  nlohmann::json raw = nlohmann::json::parse(in, nullptr, true, true);
  for (const char* key : {"version", "privacyPolicyUrl", "storePageUrl", "remoteConfigUrl"})
    EXPECT_TRUE(raw.contains(key)) << key;
}

TEST(AdSdkConfigTest, AMissingFileGivesTheDefaultsAndABrokenOneIsBadData) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "cakery-adsdk-config";
  std::filesystem::create_directories(dir);
  EXPECT_EQ(AdSdkConfig::Load(dir / "absent.json").mediation.appKey, AdSdkConfig().mediation.appKey);
  // The temporary stream closes at the end of its statement, so the text is on disk before Load
  // opens the file.
  std::ofstream(dir / "broken.json") << "{\"ads\": ";
  EXPECT_THROW(AdSdkConfig::Load(dir / "broken.json"), SceneError);
  std::ofstream(dir / "wrong.json") << "{\"consent\": {\"inEea\": 1}}";
  try {
    AdSdkConfig::Load(dir / "wrong.json");
    ADD_FAILURE() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("consent.inEea"), std::string::npos) << e.what();
    EXPECT_NE(e.file().find("wrong.json"), std::string::npos);
  }
  std::filesystem::remove_all(dir);
}

TEST(AdSdkConfigTest, FormatsHaveTheirConfigurationNames) {
  // The cast relies on the enumerators running from 0 to kAdUnitFormatCount - 1 without gaps, and
  // a new format needs a name that maps back to it.
  for (int i = 0; i < kAdUnitFormatCount; ++i) {
    auto format = static_cast<AdUnitFormat>(i);
    EXPECT_EQ(AdUnitFormatFromName(AdUnitFormatName(format)), format);
  }
  EXPECT_STREQ(AdUnitFormatName(AdUnitFormat::AppOpen), "app-open");
  EXPECT_FALSE(AdUnitFormatFromName("native"));
  EXPECT_TRUE(IsFullScreen(AdUnitFormat::Rewarded));
  EXPECT_FALSE(IsFullScreen(AdUnitFormat::Mrec));
}

}  // namespace
}  // namespace cakery
