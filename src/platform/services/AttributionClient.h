#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace cakery {

class Trace;

// The attribution service client: records the data-sharing options the game grants the ad network partner,
// as an info line in the service log and a "log" event in the trace. Main thread only (it traces).
class AttributionClient {
 public:
  using Options = std::vector<std::pair<std::string, std::string>>;

  AttributionClient() = default;
  AttributionClient(std::string partnerId, Trace* trace) { Configure(std::move(partnerId), trace); }

  // partnerId is the partner identifier from the game's configuration; trace may be null.
  void Configure(std::string partnerId, Trace* trace);

  // Records {"partner": id, "options": {key: value, ...}} with the options in the order given, e.g.
  // {{"eea", "1"}, {"ad_personalization", "0"}, {"ad_user_data", "0"}}; a repeated key keeps its last value.
  void ShareData(const Options& options);

  // The line text for a record: "Attribution data sharing " and the record's JSON.
  static std::string LineFor(const nlohmann::ordered_json& record);
  const std::string& partnerId() const { return partnerId_; }
  // Every record so far, oldest first.
  const std::vector<nlohmann::ordered_json>& records() const { return records_; }

 private:
  std::string partnerId_;
  Trace* trace_ = nullptr;
  std::vector<nlohmann::ordered_json> records_;
};

}  // namespace cakery
