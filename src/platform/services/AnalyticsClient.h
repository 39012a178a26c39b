#pragma once

#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/services/CappedLogFile.h"

namespace cakery {

class Trace;

// The four consent types the analytics service knows; true is granted, false denied.
struct AnalyticsConsent {
  bool adStorage = false;
  bool analyticsStorage = false;
  bool adUserData = false;
  bool adPersonalization = false;
};

// The analytics service client. Every record is one JSON line {"name": ..., "payload": ...} appended to
// <data-dir>/analytics.jsonl (flushed per line) and one trace event "analytics" with the same two fields.
// Any thread may call it. The thread that configured it is the main thread: its calls are written at once;
// other threads' calls wait, in call order, for the main thread's next Flush (or its next call), so the
// file and the trace always agree and the trace is only touched on the main thread.
class AnalyticsClient {
 public:
  using Json = nlohmann::ordered_json;

  AnalyticsClient() = default;
  AnalyticsClient(const std::filesystem::path& dataDir, Trace* trace) { Configure(dataDir, trace); }
  // Writes records still waiting to the file only: the trace may be gone by then.
  ~AnalyticsClient();
  AnalyticsClient(const AnalyticsClient&) = delete;
  AnalyticsClient& operator=(const AnalyticsClient&) = delete;

  // Appends to dataDir/analytics.jsonl (creating the folder; no file for an empty path) and traces to trace
  // (may be null); makes the calling thread the main thread. A folder that cannot be opened gives a warning
  // and false; records are still traced.
  bool Configure(const std::filesystem::path& dataDir, Trace* trace);

  // An event: payloadJson is parsed as JSON; text that is not JSON is kept as a JSON string, with a warning.
  void LogEvent(std::string_view name, std::string_view payloadJson);
  // Records "consent" with {"ad_storage", "analytics_storage", "ad_user_data", "ad_personalization"} each
  // "granted" or "denied".
  void SetConsent(const AnalyticsConsent& consent);
  // Records "collection" with {"enabled": on}. Events are recorded either way, as the stand-in's purpose is
  // to show what the game sent.
  void EnableCollection(bool on);
  // Records "error" with {"source": source, "message": message}.
  void ReportError(std::string_view source, std::string_view message);

  // On the main thread, writes the records other threads made since the last write; elsewhere does nothing.
  void Flush();
  // Records made on other threads and not yet written.
  int Pending() const;
  // The file written, empty when there is none.
  const std::filesystem::path& File() const { return path_; }

 private:
  struct Entry {
    Json line;
    std::string warning;  // logged on the main thread just before the line
  };
  void Record(Entry entry);
  void Write(const Entry& entry);
  void WriteBatch(std::vector<Entry> batch);

  mutable std::mutex mutex_;  // guards pending_ and mainThread_
  std::vector<Entry> pending_;
  std::thread::id mainThread_ = std::this_thread::get_id();
  Trace* trace_ = nullptr;
  CappedLogFile file_;
  std::filesystem::path path_;
};

}  // namespace cakery
