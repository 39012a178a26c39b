#pragma once

#include <atomic>
#include <string>

#include "ads/RemoteConfigService.h"

namespace cakery {

// Starts the remote services for the game: checks that analytics and remote configuration can run, enables
// analytics, fetches and activates the remote configuration, turns its "AdsSettings" into the remote ad settings
// record held by AdsManager, and passes the player's ad-consent choice on to analytics. A static component
// without scene presence; its lines go to AdsManager's service logger.
class RemoteServicesManager {
 public:
  // The services passed their dependency check in this run; set on the service's completion thread.
  static std::atomic<bool> hasInitialized;
  // The remote configuration has been fetched and activated in this run (main thread only).
  static bool isConfigReady;

  // The start-up chain; AdsManager calls it once, on the main thread, when the device is online and consent is
  // settled. The document comes from MonetizationServices::RemoteConfigUrl(). The dependency check completes on the
  // service's thread; the fetch and everything after it run on the main thread through ThreadDispatcher.
  static void Initialize();
  // Fetches with a cache expiry of zero (every launch asks the server) and runs the completion on the main
  // thread; returns the fetch's pending task.
  static RemoteTask FetchDataAsync();
  // Main thread: passes the stored ad-consent choice to analytics as the four consent types; nothing until the
  // dependency check has passed.
  static void UpdateConsentStatus();
  // Main thread: a remote value by key, cached in the store under "Remote_" + key; from the cache (or the
  // default, cached then) while no remote configuration is ready. A boolean is cached as 1 or 0.
  static std::string GetRemoteValueString(const std::string& key, const std::string& defaultValue);
  static int GetRemoteValueInteger(const std::string& key, int defaultValue);
  static bool GetRemoteValueBoolean(const std::string& key, bool defaultValue);

  // Main thread: the rule for a fetched "AdsSettings" text, shared with the service's own fetch: text shorter
  // than 3 characters ("{}" too) is ignored, text that is not a JSON object keeps the held record with a warning,
  // anything else becomes AdsManager's record (missing keys at their defaults) and is stored.
  static void ParseData(const std::string& json);

  // Forgets the run's state and shuts the remote configuration client down (tests, end of a run).
  static void ResetStatics();

 private:
  static void OnDependenciesChecked(RemoteConfigService& service, RemoteDependencyStatus status);
  static void FetchComplete(const RemoteTask& fetchTask);
  static void OnActivated();
};

}  // namespace cakery
