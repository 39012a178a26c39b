/*
 * Builds a JSON record of the partner and its options, then sends the same line of text to the
 * service log and the trace before keeping the record.
 */
#include "platform/services/AttributionClient.h"

#include "platform/core/Trace.h"
#include "platform/services/ServiceLogger.h"

namespace cakery {

void AttributionClient::Configure(std::string partnerId, Trace* trace) {
  partnerId_ = std::move(partnerId);
  trace_ = trace;
}

void AttributionClient::ShareData(const Options& options) {
  nlohmann::ordered_json record = nlohmann::ordered_json::object();
  record["partner"] = partnerId_;
  record["options"] = nlohmann::ordered_json::object();
  // A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 gives a=3,
  // b=2.
  for (const auto& [key, value] : options) record["options"][key] = value;
  std::string line = LineFor(record);
  ServiceLogger::logMessage(line);
  // Traced directly rather than through the engine log, which the player's log switch may silence.
  if (trace_) trace_->Emit("log", {{"level", "info"}, {"text", line}});
  records_.push_back(std::move(record));
}

std::string AttributionClient::LineFor(const nlohmann::ordered_json& record) {
  // Invalid UTF-8 is replaced, as the default handler would throw.
  return "Attribution data sharing " + record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace cakery
