#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace cakery {

class AnalyticsClient;
class Trace;

// Ad formats, named in analytics payloads.
enum class AdFormat {
  Banner = 0,
  MREC = 1,
  Interstitial = 2,
  Rewarded = 3,
  AppOpen = 4,
  NativeAd = 5,
  RewardedInt = 6
};
// Analytics categories: the event name of a custom event.
enum class AnalyticsCategory { Extras = 0, GameData = 1 };

// Turns the game's analytics events into the event name and nested JSON payload the analytics service takes.
class AnalyticsManager {
 public:
  // The placement name of the last full-screen ad requested (placement and revenue events).
  static std::string PlacementName;

  // Sends {"d1":{"d2":..."dn"}} under the category's name; nothing for an empty list. Each string is escaped
  // as a JSON string, so a quote or a backslash from scene or SDK data cannot break the payload.
  static void ReportCustomEvent(AnalyticsCategory type, const std::vector<std::string>& data);
  // The payload ReportCustomEvent sends for data (empty text for an empty list).
  static std::string Payload(const std::vector<std::string>& data);
  // "Placements" with {"<format>":"<PlacementName>"}.
  static void ReportPlacement(AdFormat format);
  // An error under source (the dispatcher's failed actions).
  static void ReportError(std::string_view source, std::string_view message);

  static const char* FormatName(AdFormat format);
  static const char* CategoryName(AnalyticsCategory category);

  // The process-wide analytics client. The runner configures it with the data folder and the trace; until
  // then AdsManager configures it to trace only.
  static AnalyticsClient& Client();
  // (Re)configures the client: records appended to dataDir/analytics.jsonl (none for an empty path) and traced.
  static void Configure(const std::filesystem::path& dataDir, Trace* trace);
  static bool Configured();

  // Clears PlacementName and drops the client's configuration (tests).
  static void ResetStatics();
};

}  // namespace cakery
