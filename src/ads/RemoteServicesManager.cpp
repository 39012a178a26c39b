/*
 * Runs the start-up chain of analytics and remote configuration across two threads, and answers
 * remote values by key. Initialize points the service at its address and starts the dependency
 * check; the answer arrives on the completion thread, which enables analytics and hands the fetch
 * and the consent update to the main thread through ThreadDispatcher. A successful fetch is then
 * activated, and after that isConfigReady turns true and the ad settings text is parsed. Until
 * then the value getters answer from the store's cache or from the caller's default.
 */
#include "ads/RemoteServicesManager.h"

#include <ctime>
#include <optional>

#include "ads/AdsRemoteSettings.h"
#include "monetization/AdsManager.h"
#include "monetization/AnalyticsManager.h"
#include "monetization/MonetizationServices.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/AnalyticsClient.h"
#include "platform/store/SettingsStore.h"

namespace cakery {

std::atomic<bool> RemoteServicesManager::hasInitialized{false};
bool RemoteServicesManager::isConfigReady = false;

namespace {

constexpr const char* kAdsSettingsKey = "AdsSettings";
constexpr const char* kCachePrefix = "Remote_";

// Progress of the start-up chain, named after the analytics service it checks.
void Progress(int step, const char* what) {
  AdsManager::LogMessage("Analytics start-up " + std::to_string(step) + ": " + what);
}

// Whole seconds in UTC; a time at the epoch, meaning no successful fetch yet, comes out as
// 1970-01-01T00:00:00Z. That form takes 20 characters and a terminator, so it fits the 32-byte
// buffer. gmtime_r fills a local struct instead of a shared static one.
std::string UtcText(std::chrono::system_clock::time_point when) {
  std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// The running engine's store; none while no engine runs (values are then neither cached nor read from cache).
SettingsStore* Store() {
  Engine* engine = Engine::Current();
  return engine ? &engine->store() : nullptr;
}

}  // namespace

void RemoteServicesManager::Initialize() {
  RemoteConfigService& service = RemoteConfigService::Instance();
  service.SetAddress(MonetizationServices::RemoteConfigUrl());
  service.SetLogLevel(AdsManager::UseLogs() ? RemoteLogLevel::Info : RemoteLogLevel::Error);
  AdsManager::LogMessage("RemoteServices Initializing analytics and remote configuration");
  // Cleared before the check starts, because its callback sets the flag from another thread;
  // clearing it afterwards could wipe out a result that had already come in.
  hasInitialized = false;
  Progress(1, "checking dependencies");
  // The service outlives its completions, so they use it rather than whatever Instance() is by then.
  service.CheckAndFixDependenciesAsync(
      [&service](RemoteDependencyStatus status) { OnDependenciesChecked(service, status); });
}

// On the service's completion thread: only thread-safe calls here, and the main thread's part goes to the
// dispatcher.
void RemoteServicesManager::OnDependenciesChecked(RemoteConfigService& service, RemoteDependencyStatus status) {
  Progress(2, "dependency check finished");
  // Any other status ends the chain here: hasInitialized stays false, so consent updates do
  // nothing, and no fetch is started from here.
  if (status != RemoteDependencyStatus::Available) return;
  Progress(3, "dependencies available");
  // Must be set before the consent update is queued below, since UpdateConsentStatus returns at
  // once while this is false.
  hasInitialized = true;
  Progress(4, "initialized");

  AnalyticsManager::Client().EnableCollection(true);
  AdsManager::LogMessage("Analytics data collection enabled");
  Progress(5, "collection enabled");

  AdsManager::LogMessage("RemoteConfig Enabling remote configuration");
  // The defaults are an empty object, so a key the document lacks reads as "", 0 or false. The
  // fetch is queued from the completion callback, which puts it after the defaults are in place.
  service.SetDefaultsAsync(nlohmann::json::object(),
                           [](const RemoteTask&) { ThreadDispatcher::Enqueue([] { FetchDataAsync(); }); });
  AdsManager::LogMessage("RemoteConfig defaults requested");

  Progress(6, "updating consent");
  // The consent choice lives in the store, which belongs to the main thread.
  ThreadDispatcher::Enqueue([] { UpdateConsentStatus(); });
}

RemoteTask RemoteServicesManager::FetchDataAsync() {
  AdsManager::LogMessage("RemoteConfig Fetching remote data...");
  return RemoteConfigService::Instance().FetchAsync(std::chrono::seconds(0), [](const RemoteTask& task) {
    // The task is captured by value: the copy shares its state with the original, so it can still
    // be asked when the main thread gets to it.
    ThreadDispatcher::Enqueue([task] { FetchComplete(task); });
  });
}

void RemoteServicesManager::FetchComplete(const RemoteTask& fetchTask) {
  if (!fetchTask.IsCompleted()) {
    AdsManager::LogError("RemoteConfig Retrieval hasn't finished.");
    return;
  }
  // The outcome is taken from the service's record of its last fetch, not from the task's fault
  // flag.
  RemoteFetchInfo info = RemoteConfigService::Instance().Info();
  // With no address every fetch fails, which is a normal set-up and gets a plain log line. This
  // test has to come before the general failure test, which would log it as an error.
  if (info.lastFetchStatus != RemoteFetchStatus::Success && RemoteConfigService::Instance().Address().empty()) {
    AdsManager::LogMessage("RemoteConfig no remote configuration is set; the built-in values stand");
    return;
  }
  if (info.lastFetchStatus != RemoteFetchStatus::Success) {
    AdsManager::LogError(std::string("RemoteConfig FetchComplete was unsuccessful info.LastFetchStatus : ") +
                         RemoteFetchStatusName(info.lastFetchStatus));
    return;
  }
  // The activation's task is ignored: it is faulted when there was nothing new, and the values
  // activated earlier are still good to use then.
  RemoteConfigService::Instance().ActivateAsync(
      [](const RemoteTask&) { ThreadDispatcher::Enqueue([] { OnActivated(); }); });
}

void RemoteServicesManager::OnActivated() {
  RemoteConfigService& service = RemoteConfigService::Instance();
  isConfigReady = true;
  AdsManager::LogMessage("RemoteConfig data loaded and ready for use. Last fetch time " +
                         UtcText(service.Info().fetchTime) + ".");
  // A document without this key gives "", which ParseData drops as too short, so the held ad
  // settings stay.
  ParseData(service.GetString(kAdsSettingsKey));
}

void RemoteServicesManager::ParseData(const std::string& json) {
  if (json.size() < 3) return;
  AdsManager::LogMessage("ParseData");
  std::string error;
  std::optional<AdsRemoteSettings> record = AdsRemoteSettings::FromJson(json, &error);
  if (!record) {
    Log::Warning("the remote AdsSettings are " + error + "; keeping the current ad settings");
    return;
  }
  AdsManager::SetRemoteSettings(*record);
}

void RemoteServicesManager::UpdateConsentStatus() {
  if (!hasInitialized) return;
  bool granted = AdsManager::IsPersonalized();
  // One stored choice decides all four consent types together.
  AnalyticsManager::Client().SetConsent(AnalyticsConsent{granted, granted, granted, granted});
}

std::string RemoteServicesManager::GetRemoteValueString(const std::string& key, const std::string& defaultValue) {
  std::string cacheKey = kCachePrefix + key;
  SettingsStore* store = Store();
  if (isConfigReady) {
    // Once the configuration is ready the service's answer is final and replaces the cached one;
    // defaultValue plays no part.
    std::string value = RemoteConfigService::Instance().GetString(key);
    if (store) store->SetString(cacheKey, value);
    return value;
  }
  if (store && store->HasKey(cacheKey)) return store->GetString(cacheKey, defaultValue);
  // The default is cached too, so the first one asked for sticks: after a call with "a", a call
  // with "b" still gets "a" until the configuration is ready.
  if (store) store->SetString(cacheKey, defaultValue);
  return defaultValue;
}

int RemoteServicesManager::GetRemoteValueInteger(const std::string& key, int defaultValue) {
  std::string cacheKey = kCachePrefix + key;
  SettingsStore* store = Store();
  if (isConfigReady) {
    int value = static_cast<int>(RemoteConfigService::Instance().GetLong(key));
    if (store) store->SetInt(cacheKey, value);
    return value;
  }
  if (store && store->HasKey(cacheKey)) return store->GetInt(cacheKey, defaultValue);
  if (store) store->SetInt(cacheKey, defaultValue);
  return defaultValue;
}

bool RemoteServicesManager::GetRemoteValueBoolean(const std::string& key, bool defaultValue) {
  std::string cacheKey = kCachePrefix + key;
  SettingsStore* store = Store();
  if (isConfigReady) {
    bool value = RemoteConfigService::Instance().GetBool(key);
    if (store) store->SetInt(cacheKey, value ? 1 : 0);
    return value;
  }
  // The store holds the boolean as an integer, and just 1 reads back as true.
  if (store && store->HasKey(cacheKey)) return store->GetInt(cacheKey, defaultValue ? 1 : 0) == 1;
  if (store) store->SetInt(cacheKey, defaultValue ? 1 : 0);
  return defaultValue;
}

void RemoteServicesManager::ResetStatics() {
  // Shutdown comes first because it waits for the completion thread; a late dependency answer
  // could otherwise set hasInitialized again after it was cleared.
  RemoteConfigService::Shutdown();
  hasInitialized = false;
  isConfigReady = false;
}

}  // namespace cakery
