/*
 * Runs the remote-configuration start-up chain against small test documents and checks what it
 * leaves behind: the ads record held by AdsManager, its JSON copy under "RemoteValues" in the
 * settings store, two readiness flags, the analytics trace and the service log. Documents come
 * from a loopback server or from files in a temporary folder, and StartWith drives the chain until
 * it settles, so the assertions follow it. The manager keeps its flags in statics, so tests that
 * repeat the whole chain call ResetStatics in between. Later tests read typed values with and
 * without a ready configuration, and the last carries a fetched record across two engines sharing
 * one store file.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsRemoteSettings.h"
#include "ads/AdsTestSupport.h"
#include "ads/RemoteConfigService.h"
#include "ads/RemoteServicesManager.h"
#include "platform/core/Engine.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

using nlohmann::json;
using testing::AdsFixture;
using testing::DocumentServer;

// A record no default matches, so "left as it was" cannot be mistaken for "reset to the defaults".
AdsRemoteSettings Earlier() {
  AdsRemoteSettings record;
  record.NextInterstitialDelay = 77;
  record.levelOrder = "YellowDollCake,StrawberryCake";
  return record;
}

// Both fields that Earlier() changes are named here, so nothing of the earlier record may show
// once this one has been taken over.
const char* kRemoteRecord = R"({"OvenAd":false,"NextInterstitialDelay":25,"levelOrder":"Caramelcake"})";

// The parsed form of kRemoteRecord. The tests compare whole records, so a field changed in one has
// to be changed in the other; fields named in neither keep the defaults of AdsRemoteSettings.
AdsRemoteSettings RemoteRecord() {
  AdsRemoteSettings record;
  record.OvenAd = false;
  record.NextInterstitialDelay = 25;
  record.levelOrder = "Caramelcake";
  return record;
}

// The remote document with "AdsSettings" as the record's JSON text.
std::string DocumentWithText() { return json{{"AdsSettings", kRemoteRecord}, {"Greeting", "hello"}}.dump(); }
// The same record given as an object.
std::string DocumentWithObject() { return json{{"AdsSettings", json::parse(kRemoteRecord)}}.dump(); }

// Adds to the ads fixture a way to run the whole chain in one call and a way to read back the
// analytics events it caused.
class RemoteStartup : public AdsFixture {
 protected:
  // Runs the start-up chain against address until everything it started has landed.
  void StartWith(const std::string& address) {
    // The address has to be in place before Initialize, which starts the chain that fetches from
    // it.
    MonetizationServices::SetRemoteConfigUrl(address);
    RemoteServicesManager::Initialize();
    Settle();
    // Flushed after settling, so that events logged late in the chain are in the trace when a test
    // reads it.
    AnalyticsManager::Client().Flush();
  }
  // The analytics records of this name that reached the trace.
  std::vector<json> Analytics(const std::string& name) const {
    std::vector<json> found;
    for (const std::string& line : TraceLines()) {
      // A line that is not JSON throws here and fails the test. A record lacking "ev" or "name" is
      // merely skipped, because indexing a missing key of a non-const json object yields null,
      // which equals no string.
      json event = json::parse(line);
      if (event["ev"] == "analytics" && event["name"] == name) found.push_back(event["payload"]);
    }
    return found;
  }
};

TEST_F(RemoteStartup, DocumentServedOverLoopbackReplacesTheRecord) {
  AdsManager::SetRemoteSettings(Earlier());
  DocumentServer server(DocumentWithText());
  StartWith(server.Url());
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_TRUE(RemoteServicesManager::hasInitialized);
  EXPECT_TRUE(RemoteServicesManager::isConfigReady);
  EXPECT_EQ(AdsManager::RemoteSettings(), RemoteRecord());
  // The stored copy is checked apart from the one in memory because it is what the next launch
  // starts from, as RemoteRelaunch shows.
  EXPECT_EQ(AdsRemoteSettings::FromJson(engine.store().GetString("RemoteValues")), RemoteRecord());
  EXPECT_NE(ServiceLog().find("RemoteConfig data loaded and ready for use. Last fetch time "), std::string::npos);
}

// The start-up chain makes the first request and the direct FetchDataAsync call the second. An
// answer taken from a cache would leave the count at 1.
TEST_F(RemoteStartup, EveryFetchAsksTheServer) {
  DocumentServer server(DocumentWithText());
  StartWith(server.Url());
  RemoteServicesManager::FetchDataAsync();
  Settle();
  EXPECT_EQ(server.Requests(), 2) << "a cache expiry of zero";
}

// Covers two differences from the loopback test at once: the document is read from a file, and
// "AdsSettings" is a nested object instead of a string holding JSON.
TEST_F(RemoteStartup, DocumentFromAFileWithTheRecordAsAnObjectReplacesTheRecord) {
  AdsManager::SetRemoteSettings(Earlier());
  StartWith(folder.WriteDocument("remote.json", DocumentWithObject()));
  EXPECT_TRUE(RemoteServicesManager::isConfigReady);
  EXPECT_EQ(AdsManager::RemoteSettings(), RemoteRecord());
}

// The address is a function so that it is made when its case runs, which lets a case write its
// document into the fixture's folder first.
struct FailedFetch {
  const char* what;
  std::function<std::string(testing::TempFolder&)> address;
};

TEST_F(RemoteStartup, FailedOrMalformedFetchLeavesTheRecordAsItWas) {
  const FailedFetch cases[] = {
      {"unreachable address", [](testing::TempFolder&) { return testing::UnreachableUrl(); }},
      {"missing file", [](testing::TempFolder& f) { return "file://" + (f.path() / "absent.json").string(); }},
      {"malformed document", [](testing::TempFolder& f) { return f.WriteDocument("bad.json", "{\"AdsSettings\": "); }},
      {"document not an object", [](testing::TempFolder& f) { return f.WriteDocument("list.json", "[1, 2]"); }},
      {"no address", [](testing::TempFolder&) { return std::string(); }},
      {"refused scheme", [](testing::TempFolder&) { return std::string("ftp://127.0.0.1/remote.json"); }},
  };
  for (const FailedFetch& c : cases) {
    SCOPED_TRACE(c.what);
    // The flags are static, so without this a value left by the previous case could satisfy the
    // checks below.
    RemoteServicesManager::ResetStatics();
    AdsManager::SetRemoteSettings(Earlier());
    StartWith(c.address(folder));
    // Being initialized and having a configuration are separate states: a failed fetch still sets
    // the first flag and leaves the second false.
    EXPECT_TRUE(RemoteServicesManager::hasInitialized);
    EXPECT_FALSE(RemoteServicesManager::isConfigReady);
    EXPECT_EQ(RemoteConfigService::Instance().Info().lastFetchStatus, RemoteFetchStatus::Failure);
    EXPECT_EQ(AdsManager::RemoteSettings(), Earlier());
    EXPECT_EQ(AdsRemoteSettings::FromJson(engine.store().GetString("RemoteValues")), Earlier());
  }
  EXPECT_NE(ServiceLog().find("RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : Failure"),
            std::string::npos);
}

// A game that names no remote configuration plays with its own values: nothing went wrong, so nothing says error.
TEST_F(RemoteStartup, NoAddressAtAllIsNoError) {
  // The fetch status is Failure here just as for an unreachable address. What sets this case apart
  // is the log, which has a plain notice and no "error:" text.
  StartWith("");
  EXPECT_EQ(RemoteConfigService::Instance().Info().lastFetchStatus, RemoteFetchStatus::Failure);
  const std::string log = ServiceLog();
  EXPECT_EQ(log.find("error:"), std::string::npos) << log;
  EXPECT_NE(log.find("RemoteConfig no remote configuration is set"), std::string::npos) << log;
}

TEST_F(RemoteStartup, ServerErrorStatusIsAFailedFetch) {
  AdsManager::SetRemoteSettings(Earlier());
  // The body is the valid document, so a fetch that looked at the content and ignored the 503
  // would replace the record and fail the test. The single request shows that the server was
  // reached and that the failure is not one of connection.
  DocumentServer server(DocumentWithText(), 503);
  StartWith(server.Url());
  EXPECT_EQ(server.Requests(), 1);
  EXPECT_FALSE(RemoteServicesManager::isConfigReady);
  EXPECT_EQ(AdsManager::RemoteSettings(), Earlier());
}

// Three ways to carry no settings: the text of an empty object, an empty object, and no such key.
// The fetch itself succeeds, so the configuration counts as ready although the record stays as it
// was.
TEST_F(RemoteStartup, EmptyOrMissingAdsSettingsChangeNothing) {
  for (const char* document : {R"({"AdsSettings":"{}"})", R"({"AdsSettings":{}})", R"({"Other":1})"}) {
    SCOPED_TRACE(document);
    RemoteServicesManager::ResetStatics();
    AdsManager::SetRemoteSettings(Earlier());
    StartWith(folder.WriteDocument("remote.json", document));
    EXPECT_TRUE(RemoteServicesManager::isConfigReady);
    EXPECT_EQ(AdsManager::RemoteSettings(), Earlier());
  }
}

TEST_F(RemoteStartup, UnavailableDependenciesStopTheChainSilently) {
  AdsManager::SetRemoteSettings(Earlier());
  DocumentServer server(DocumentWithText());
  // Set before StartWith because the chain checks its dependencies first: with this status it
  // sends no request, logs no analytics event and leaves hasInitialized false.
  RemoteConfigService::Instance().SetDependencyStatus(RemoteDependencyStatus::UnavailableMissing);
  StartWith(server.Url());
  EXPECT_FALSE(RemoteServicesManager::hasInitialized);
  EXPECT_FALSE(RemoteServicesManager::isConfigReady);
  EXPECT_EQ(server.Requests(), 0);
  EXPECT_TRUE(Analytics("collection").empty());
  EXPECT_TRUE(Analytics("consent").empty());
  EXPECT_EQ(AdsManager::RemoteSettings(), Earlier());
}

// The stored "UMP_isPersonalized" value decides the consent that is reported: 1 gives "granted"
// and 0 gives "denied", with the same status for all four consent types.
TEST_F(RemoteStartup, ChainEnablesAnalyticsAndPassesTheConsentOn) {
  struct Case {
    int personalized;
    const char* status;
  };
  for (Case c : {Case{1, "granted"}, Case{0, "denied"}}) {
    SCOPED_TRACE(c.status);
    RemoteServicesManager::ResetStatics();
    // Empties the trace so that the counts of one below cover this pass alone; otherwise the
    // second pass would also find the events of the first.
    traceText.str("");
    engine.store().SetInt("UMP_isPersonalized", c.personalized);
    StartWith(folder.WriteDocument("remote.json", DocumentWithText()));
    ASSERT_EQ(Analytics("collection").size(), 1u);
    EXPECT_EQ(Analytics("collection")[0]["enabled"], true);
    std::vector<json> consent = Analytics("consent");
    ASSERT_EQ(consent.size(), 1u);
    for (const char* type : {"ad_storage", "analytics_storage", "ad_user_data", "ad_personalization"})
      EXPECT_EQ(consent[0][type], c.status) << type;
  }
}

// Consent is stored as given, so the missing event can't be put down to a missing answer: the
// update is ignored because Initialize has not run.
TEST_F(RemoteStartup, ConsentUpdateBeforeTheCheckDoesNothing) {
  engine.store().SetInt("UMP_isPersonalized", 1);
  RemoteServicesManager::UpdateConsentStatus();
  AnalyticsManager::Client().Flush();
  EXPECT_TRUE(Analytics("consent").empty());
}

TEST_F(RemoteStartup, ProgressLinesOneToSixGoToTheServiceLog) {
  StartWith(folder.WriteDocument("remote.json", DocumentWithText()));
  std::string log = ServiceLog();
  size_t at = 0;
  for (int step = 1; step <= 6; ++step) {
    // Each search starts where the previous line was found, so the lines must also appear in
    // rising order. After a miss, at is npos and the later steps fail too.
    at = log.find("Analytics start-up " + std::to_string(step) + ":", at);
    EXPECT_NE(at, std::string::npos) << "progress line " << step;
  }
}

// Typed remote values: from the remote configuration once it is ready, from the cache before, and from the
// caller's default only when nothing was cached.
class RemoteValues : public RemoteStartup {};

// Values are cached under "Remote_" plus the key, with booleans stored as 1 or 0.
TEST_F(RemoteValues, WithoutConfigurationTheDefaultIsReturnedAndCached) {
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueString("Greeting", "hi"), "hi");
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueInteger("Coins", 5), 5);
  EXPECT_TRUE(RemoteServicesManager::GetRemoteValueBoolean("Snow", true));
  EXPECT_FALSE(RemoteServicesManager::GetRemoteValueBoolean("Rain", false));
  EXPECT_EQ(engine.store().GetString("Remote_Greeting"), "hi");
  EXPECT_EQ(engine.store().GetInt("Remote_Coins"), 5);
  EXPECT_EQ(engine.store().GetInt("Remote_Snow"), 1);
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(engine.store().GetInt("Remote_Rain", -1), 0);
}

TEST_F(RemoteValues, WithoutConfigurationACachedValueBeatsTheDefault) {
  engine.store().SetString("Remote_Greeting", "cached");
  engine.store().SetInt("Remote_Coins", 9);
  engine.store().SetInt("Remote_Snow", 1);
  engine.store().SetInt("Remote_Rain", 2);
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueString("Greeting", "hi"), "cached");
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueInteger("Coins", 5), 9);
  EXPECT_TRUE(RemoteServicesManager::GetRemoteValueBoolean("Snow", false));
  // The cached 2 reads as false even though the default is true, so the default has no say once a
  // value is cached.
  EXPECT_FALSE(RemoteServicesManager::GetRemoteValueBoolean("Rain", true)) << "only a cached 1 is true";
}

// Defaults differ from the document's values throughout, so a default returned by mistake shows
// up. "Rain" is the text "false" and must still read as a boolean.
TEST_F(RemoteValues, ReadyConfigurationIsReturnedCachedAndKeptForTheNextRun) {
  std::string document =
      json{{"Greeting", "hello"}, {"Coins", 4294967297LL}, {"Snow", true}, {"Rain", "false"}, {"Level", 3}}.dump();
  StartWith(folder.WriteDocument("remote.json", document));
  ASSERT_TRUE(RemoteServicesManager::isConfigReady);
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueString("Greeting", "hi"), "hello");
  // 4294967297 is 2^32 + 1, so keeping the low 32 bits leaves 1.
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueInteger("Coins", 5), 1) << "narrowed from 64 bits";
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueInteger("Level", 5), 3);
  EXPECT_TRUE(RemoteServicesManager::GetRemoteValueBoolean("Snow", false));
  EXPECT_FALSE(RemoteServicesManager::GetRemoteValueBoolean("Rain", true));
  EXPECT_EQ(engine.store().GetString("Remote_Greeting"), "hello");
  EXPECT_EQ(engine.store().GetInt("Remote_Level"), 3);
  EXPECT_EQ(engine.store().GetInt("Remote_Snow"), 1);
  EXPECT_EQ(engine.store().GetInt("Remote_Rain", -1), 0);

  // The next run, before (or without) a fresh configuration, answers from the cache.
  RemoteServicesManager::ResetStatics();
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueString("Greeting", "hi"), "hello");
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueInteger("Level", 5), 3);
  EXPECT_TRUE(RemoteServicesManager::GetRemoteValueBoolean("Snow", false));
}

// Once the configuration is ready, a key it lacks gives "", 0 or false, not the caller's default.
// The empty answer is cached as well and overwrites the "old" value stored below.
TEST_F(RemoteValues, ReadyConfigurationWithoutTheKeyAnswersEmptyValues) {
  StartWith(folder.WriteDocument("remote.json", DocumentWithText()));
  ASSERT_TRUE(RemoteServicesManager::isConfigReady);
  engine.store().SetString("Remote_Missing", "old");
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueString("Missing", "fallback"), "");
  EXPECT_EQ(RemoteServicesManager::GetRemoteValueInteger("MissingNumber", 5), 0);
  EXPECT_FALSE(RemoteServicesManager::GetRemoteValueBoolean("MissingSwitch", true));
  EXPECT_EQ(engine.store().GetString("Remote_Missing"), "");
}

// A fetched record is already in use at the next launch, before (or without) a fetch of that launch.
TEST(RemoteRelaunch, FetchedRecordIsInUseAtTheNextLaunchWithoutNetwork) {
  // Uses no fixture, since it needs two engines with separate lifetimes on the same settings file.
  // That also means it has to reset the shared ads state itself, before and after each engine.
  testing::TempFolder folder;
  std::filesystem::path file = folder.path() / "settings.db";
  std::string address = folder.WriteDocument("remote.json", DocumentWithText());
  testing::ResetAdsWorld();
  Log::SetEcho(false);
  ServiceLogger::SetEcho(false);
  {
    Engine first;
    first.SetStore(SettingsStore::Open(file));
    first.OpenScene(std::make_unique<Scene>("First"));
    ThreadDispatcher::Initialize(first);
    first.Step(1.0 / 60);
    MonetizationServices::SetRemoteConfigUrl(address);
    RemoteServicesManager::Initialize();
    // Fetching takes both halves of the loop: background work has to finish, and a frame then has
    // to run to deliver its result on the engine's thread. Sixty rounds bound the wait if the
    // configuration never becomes ready.
    for (int i = 0; i < 60 && !RemoteServicesManager::isConfigReady; ++i) {
      BackgroundWork::WaitForAll(std::chrono::seconds(20));
      first.Step(1.0 / 60);
    }
    ASSERT_TRUE(RemoteServicesManager::isConfigReady);
    testing::ResetAdsWorld();
  }
  {
    Engine second;
    second.SetStore(SettingsStore::Open(file));
    // Nothing has been initialized or fetched for this engine, so the record can come only from
    // the file the first engine wrote.
    EXPECT_EQ(AdsManager::RemoteSettings(), RemoteRecord());
    EXPECT_FALSE(RemoteServicesManager::isConfigReady);
    testing::ResetAdsWorld();
  }
}

}  // namespace
}  // namespace cakery
