/*
 * Checks the remote ad settings record at three levels: as JSON text, as a value in a settings
 * store, and as the record AdsManager holds while the game runs. The plain tests call
 * AdsRemoteSettings directly, with an in-memory store where one is needed. The HeldRecord tests
 * feed text to RemoteServicesManager::ParseData and compare both the held record and its stored
 * copy. The last test uses a real file and two engines in turn to show that the record survives a
 * restart.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsRemoteSettings.h"
#include "ads/AdsTestSupport.h"
#include "ads/RemoteServicesManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

using testing::AdsFixture;
using testing::TempFolder;

// All five fields differ from their defaults, so a field dropped while saving, loading or parsing
// makes a comparison with this record fail.
AdsRemoteSettings Changed() {
  AdsRemoteSettings record;
  record.ShowInternetPopup = false;
  record.ShowMediationOn2GB = false;
  record.NextInterstitialDelay = 42;
  record.OvenAd = false;
  record.levelOrder = "Caramelcake,StrawberryCake";
  return record;
}

TEST(AdsRemoteSettings, FreshRecordHoldsTheDefaults) {
  AdsRemoteSettings record;
  EXPECT_TRUE(record.ShowInternetPopup);
  EXPECT_TRUE(record.ShowMediationOn2GB);
  EXPECT_EQ(record.NextInterstitialDelay, 10);
  EXPECT_TRUE(record.OvenAd);
  EXPECT_EQ(record.levelOrder, "StrawberryCake,BlueDollCake,Caramelcake,PinkDollCake,YellowDollCake,YellowDollCake2");
}

TEST(AdsRemoteSettings, JsonCarriesExactlyTheFiveKeysAndReadsBack) {
  AdsRemoteSettings record = Changed();
  nlohmann::json json = nlohmann::json::parse(record.ToJson());
  std::vector<std::string> keys;
  for (auto& [key, value] : json.items()) keys.push_back(key);
  // The JSON library hands out object keys in sorted order, capitals before small letters, so this
  // list must be sorted the same way. A missing or an extra key fails the comparison.
  EXPECT_EQ(keys, (std::vector<std::string>{"NextInterstitialDelay", "OvenAd", "ShowInternetPopup",
                                            "ShowMediationOn2GB", "levelOrder"}));
  EXPECT_EQ(json["NextInterstitialDelay"], 42);
  EXPECT_EQ(AdsRemoteSettings::FromJson(record.ToJson()), record);
}

struct PartialCase {
  const char* json;
  AdsRemoteSettings expected;
  // Whether reading this text must log a warning; absent and unknown keys must not.
  bool warns;
};

// The defaults with one change applied. It takes a plain function pointer, so the lambdas passed
// in cannot capture anything.
AdsRemoteSettings With(void (*change)(AdsRemoteSettings&)) {
  AdsRemoteSettings record;
  change(record);
  return record;
}

TEST(AdsRemoteSettings, MissingOrUnfitKeysKeepTheirDefaults) {
  Log::SetEcho(false);
  // A value of the wrong type, a fraction or a number too large costs only its own key: with
  // OvenAd given as "no" and a delay of 25, the oven switch keeps its default and the 25 is still
  // taken.
  const PartialCase cases[] = {
      {"{}", AdsRemoteSettings{}, false},
      {R"({"OvenAd":false})", With([](AdsRemoteSettings& r) { r.OvenAd = false; }), false},
      {R"({"levelOrder":"PinkDollCake,StrawberryCake"})",
       With([](AdsRemoteSettings& r) { r.levelOrder = "PinkDollCake,StrawberryCake"; }), false},
      {R"({"NextInterstitialDelay":0,"ShowInternetPopup":false})", With([](AdsRemoteSettings& r) {
         r.NextInterstitialDelay = 0;
         r.ShowInternetPopup = false;
       }),
       false},
      {R"({"ShowMediationOn2GB":false,"Unknown":7})", With([](AdsRemoteSettings& r) { r.ShowMediationOn2GB = false; }),
       false},
      {R"({"OvenAd":"no","NextInterstitialDelay":25})",
       With([](AdsRemoteSettings& r) { r.NextInterstitialDelay = 25; }), true},
      {R"({"NextInterstitialDelay":2.5})", AdsRemoteSettings{}, true},
      {R"({"NextInterstitialDelay":99999999999})", AdsRemoteSettings{}, true},
      {R"({"levelOrder":["StrawberryCake"]})", AdsRemoteSettings{}, true},
  };
  for (const PartialCase& c : cases) {
    // The count keeps growing across rows, so each row is judged by the increase and not by the
    // total.
    int warningsBefore = Log::WarningCount();
    std::optional<AdsRemoteSettings> record = AdsRemoteSettings::FromJson(c.json);
    // Must stop the test here, since the next check dereferences the record.
    ASSERT_TRUE(record.has_value()) << c.json;
    EXPECT_EQ(*record, c.expected) << c.json;
    EXPECT_EQ(Log::WarningCount() > warningsBefore, c.warns) << c.json;
  }
}

TEST(AdsRemoteSettings, TextThatIsNotOneObjectGivesNoRecord) {
  // The "AdsSettings" text nested 60,000 deep, as a hostile document sent it, and a delay past the double range.
  const std::string deep = "{\"levelOrder\":" + std::string(60000, '[') + std::string(60000, ']') + "}";
  // "[1,2]", the quoted braces and 12 are valid JSON but not objects. The 1e999 delay spoils the
  // whole text, unlike the oversized integer in the test above, which only loses its key.
  for (const std::string& text : std::vector<std::string>{"", "{", "not json", "[1,2]", "\"{}\"", "12",
                                                          "{\"OvenAd\":false", deep,
                                                          "{\"NextInterstitialDelay\":1e999}"}) {
    std::string error;
    // The cut to 40 characters keeps the 120,000 brackets of the deep text out of a failure
    // message.
    EXPECT_FALSE(AdsRemoteSettings::FromJson(text, &error).has_value()) << text.substr(0, 40);
    EXPECT_FALSE(error.empty()) << text.substr(0, 40);
  }
}

// Loading also writes: when nothing is stored, the defaults it returns are saved under the key.
TEST(AdsRemoteSettings, LoadStoresTheDefaultsWhenTheKeyIsAbsent) {
  auto store = SettingsStore::OpenInMemory();
  EXPECT_EQ(AdsRemoteSettings::Load(*store), AdsRemoteSettings{});
  ASSERT_TRUE(store->HasKey("RemoteValues"));
  EXPECT_EQ(AdsRemoteSettings::FromJson(store->GetString("RemoteValues")), AdsRemoteSettings{});
}

TEST(AdsRemoteSettings, LoadReadsTheStoredRecord) {
  auto store = SettingsStore::OpenInMemory();
  Changed().Save(*store);
  EXPECT_EQ(AdsRemoteSettings::Load(*store), Changed());
}

TEST(AdsRemoteSettings, UnreadableStoredRecordIsReportedAndReplacedByTheDefaults) {
  Log::SetEcho(false);
  auto store = SettingsStore::OpenInMemory();
  // Text cut off in the middle of "false", so it cannot be parsed at all.
  store->SetString("RemoteValues", "{\"OvenAd\":fal");
  int warningsBefore = Log::WarningCount();
  EXPECT_EQ(AdsRemoteSettings::Load(*store), AdsRemoteSettings{});
  EXPECT_GT(Log::WarningCount(), warningsBefore);
  EXPECT_EQ(AdsRemoteSettings::FromJson(store->GetString("RemoteValues")), AdsRemoteSettings{});
}

// The record the services hold, through AdsManager, and what ParseData does to it.
class HeldRecord : public AdsFixture {};

// The fixture has already run a frame by now, so the first check also shows that starting up does
// not create the record; asking for it does.
TEST_F(HeldRecord, FirstAskMakesAndStoresTheDefaultRecord) {
  EXPECT_FALSE(engine.store().HasKey("RemoteValues"));
  EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
  EXPECT_EQ(AdsRemoteSettings::FromJson(engine.store().GetString("RemoteValues")), AdsRemoteSettings{});
}

// "{}" is a valid record of defaults for FromJson, yet ParseData must not let it replace what is
// held. Both the held record and the stored text are compared, so neither may change alone.
TEST_F(HeldRecord, ShortTextsAreIgnored) {
  AdsManager::SetRemoteSettings(Changed());
  std::string stored = engine.store().GetString("RemoteValues");
  for (const char* text : {"", "{", "{}"}) {
    RemoteServicesManager::ParseData(text);
    EXPECT_EQ(AdsManager::RemoteSettings(), Changed()) << text;
    EXPECT_EQ(engine.store().GetString("RemoteValues"), stored) << text;
  }
}

// ParseData starts from the defaults and does not merge into the held record: the delay of 42 goes
// back to 10 even though the text never mentions it.
TEST_F(HeldRecord, OvenSwitchAloneGivesDefaultsWithTheOvenOff) {
  AdsManager::SetRemoteSettings(Changed());
  RemoteServicesManager::ParseData(R"({"OvenAd":false})");
  AdsRemoteSettings expected;
  expected.OvenAd = false;
  EXPECT_EQ(AdsManager::RemoteSettings(), expected);
  EXPECT_EQ(AdsRemoteSettings::FromJson(engine.store().GetString("RemoteValues")), expected);
}

// Unlike the short texts, which are dropped, this one gets as far as parsing, and its failure is
// reported.
TEST_F(HeldRecord, MalformedTextKeepsTheHeldRecordWithAWarning) {
  AdsManager::SetRemoteSettings(Changed());
  int warningsBefore = Log::WarningCount();
  RemoteServicesManager::ParseData("{\"OvenAd\": nope}");
  EXPECT_EQ(AdsManager::RemoteSettings(), Changed());
  EXPECT_GT(Log::WarningCount(), warningsBefore);
}

// Two launches over the same save file: what the first one was handed is what the second one starts with.
TEST(AdsRemoteSettingsRelaunch, RecordOutlivesTheRun) {
  TempFolder folder;
  std::filesystem::path file = folder.path() / "settings.db";
  testing::ResetAdsWorld();
  {
    // The block ends the first engine before the second one opens the same file.
    Engine first;
    first.SetStore(SettingsStore::Open(file));
    EXPECT_EQ(AdsManager::RemoteSettings(), AdsRemoteSettings{});
    RemoteServicesManager::ParseData(Changed().ToJson());
  }
  // Clears the record held in memory, so the second engine can only get it from the file.
  testing::ResetAdsWorld();
  {
    Engine second;
    second.SetStore(SettingsStore::Open(file));
    EXPECT_EQ(AdsManager::RemoteSettings(), Changed());
  }
  // Leaves no held record behind for the tests that follow in this process.
  testing::ResetAdsWorld();
}

}  // namespace
}  // namespace cakery
