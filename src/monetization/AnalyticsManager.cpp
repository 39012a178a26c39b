/*
 * Turns reports into an event name plus a JSON text and hands both to one process-wide client. The
 * two event reports build their text through Payload, which escapes each string with JsonString,
 * while errors go to the client as they are. PlacementName is shared state that ReportPlacement
 * reads at the moment of the call, so it has to be set before the report.
 */
#include "monetization/AnalyticsManager.h"

#include <nlohmann/json.hpp>

#include "platform/services/AnalyticsClient.h"

namespace cakery {

std::string AnalyticsManager::PlacementName;

namespace {
bool configured = false;

// A JSON string literal; bytes that are not UTF-8 become U+FFFD rather than failing the event.
std::string JsonString(const std::string& text) {
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

std::string AnalyticsManager::Payload(const std::vector<std::string>& data) {
  std::string out;
  // The rest needs at least one element: back() has to exist, and size() - 1 would wrap around to
  // a huge count of braces.
  if (data.empty()) return out;
  // Opens an object for each string but the last and closes them together at the end: a, b, c give
  // {"a":{"b":"c"}}, while a single a gives just "a" without braces.
  for (size_t i = 0; i + 1 < data.size(); ++i) out += "{" + JsonString(data[i]) + ":";
  out += JsonString(data.back());
  out.append(data.size() - 1, '}');
  return out;
}

void AnalyticsManager::ReportCustomEvent(AnalyticsCategory type, const std::vector<std::string>& data) {
  if (data.empty()) return;
  Client().LogEvent(CategoryName(type), Payload(data));
}

void AnalyticsManager::ReportPlacement(AdFormat format) {
  Client().LogEvent("Placements", Payload({FormatName(format), PlacementName}));
}

void AnalyticsManager::ReportError(std::string_view source, std::string_view message) {
  Client().ReportError(source, message);
}

const char* AnalyticsManager::FormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "Banner";
    case AdFormat::MREC: return "MREC";
    case AdFormat::Interstitial: return "Interstitial";
    case AdFormat::Rewarded: return "Rewarded";
    case AdFormat::AppOpen: return "AppOpen";
    case AdFormat::NativeAd: return "NativeAd";
    case AdFormat::RewardedInt: return "RewardedInt";
  }
  return "Unknown";
}

const char* AnalyticsManager::CategoryName(AnalyticsCategory category) {
  return category == AnalyticsCategory::GameData ? "GameData" : "Extras";
}

AnalyticsClient& AnalyticsManager::Client() {
  static AnalyticsClient client;
  return client;
}

void AnalyticsManager::Configure(const std::filesystem::path& dataDir, Trace* trace) {
  Client().Configure(dataDir, trace);
  configured = true;
}

bool AnalyticsManager::Configured() { return configured; }

void AnalyticsManager::ResetStatics() {
  PlacementName.clear();
  Client().Configure({}, nullptr);
  configured = false;
}

}  // namespace cakery
