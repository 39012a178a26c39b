/*
 * Turns analytics calls into JSON lines for a log file and an optional trace. Each public call
 * that records something builds an Entry and gives it to Record, which queues it under the mutex.
 * On the main thread the whole queue is then swapped out and written; on another thread the entry
 * stays queued until the main thread records or flushes. Writing happens after the lock is
 * released, so other threads can queue meanwhile.
 */
#include "platform/services/AnalyticsClient.h"

#include <system_error>

#include "platform/core/JsonText.h"
#include "platform/core/Log.h"
#include "platform/core/Trace.h"

namespace cakery {

namespace {
using Json = AnalyticsClient::Json;

// Names and messages come from scene data and SDKs; bytes that are not UTF-8 must not make JSON writing throw.
std::string ValidText(std::string_view text) {
  // The dump replaces invalid bytes with U+FFFD, and parsing the result back removes the quotes
  // and escapes, so valid text returns unchanged.
  std::string quoted = Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
  return JsonText::ParseOrdered(quoted).get<std::string>();
}

Json Line(std::string_view name, Json payload) {
  Json line = Json::object();
  line["name"] = ValidText(name);
  line["payload"] = std::move(payload);
  return line;
}

const char* Status(bool granted) { return granted ? "granted" : "denied"; }
}  // namespace

AnalyticsClient::~AnalyticsClient() {
  std::vector<Entry> pending;
  {
    std::lock_guard lock(mutex_);
    pending.swap(pending_);
  }
  // Appends directly instead of through Write, which would touch trace_; the entries' warnings are
  // not logged here.
  for (const Entry& entry : pending)
    file_.Append(entry.line.dump() + '\n');
}

bool AnalyticsClient::Configure(const std::filesystem::path& dataDir, Trace* trace) {
  {
    std::lock_guard lock(mutex_);
    mainThread_ = std::this_thread::get_id();
  }
  trace_ = trace;
  file_.Close();
  path_.clear();
  if (dataDir.empty()) return true;
  std::error_code ec;
  // The error code is not checked because a folder that could not be made shows up as a failed
  // Open just below.
  std::filesystem::create_directories(dataDir, ec);
  std::filesystem::path path = dataDir / "analytics.jsonl";
  if (!file_.Open(path)) {
    Log::Warning("analytics: cannot open " + path.string() + "; events are only traced");
    return false;
  }
  path_ = std::move(path);
  return true;
}

void AnalyticsClient::LogEvent(std::string_view name, std::string_view payloadJson) {
  Entry entry;
  Json payload;
  try {
    payload = JsonText::ParseOrdered(payloadJson);
  } catch (const JsonTextError&) {
    // The record is still made: a payload of {broken is written as the JSON string "{broken".
    payload = ValidText(payloadJson);
    entry.warning = "analytics: the payload of \"" + ValidText(name) + "\" is not JSON; kept as text";
  }
  entry.line = Line(name, std::move(payload));
  Record(std::move(entry));
}

void AnalyticsClient::SetConsent(const AnalyticsConsent& consent) {
  Json payload = Json::object();
  payload["ad_storage"] = Status(consent.adStorage);
  payload["analytics_storage"] = Status(consent.analyticsStorage);
  payload["ad_user_data"] = Status(consent.adUserData);
  payload["ad_personalization"] = Status(consent.adPersonalization);
  Record({Line("consent", std::move(payload)), {}});
}

void AnalyticsClient::EnableCollection(bool on) {
  Json payload = Json::object();
  payload["enabled"] = on;
  Record({Line("collection", std::move(payload)), {}});
}

void AnalyticsClient::ReportError(std::string_view source, std::string_view message) {
  Json payload = Json::object();
  payload["source"] = ValidText(source);
  payload["message"] = ValidText(message);
  Record({Line("error", std::move(payload)), {}});
}

void AnalyticsClient::Flush() {
  std::vector<Entry> batch;
  {
    std::lock_guard lock(mutex_);
    // Checked under the lock because mainThread_ is guarded by it as well as the queue.
    if (std::this_thread::get_id() != mainThread_) return;
    batch.swap(pending_);
  }
  WriteBatch(std::move(batch));
}

int AnalyticsClient::Pending() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(pending_.size());
}

void AnalyticsClient::Record(Entry entry) {
  std::vector<Entry> batch;
  {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(entry));
    // With A and B queued by a worker, a main-thread call C swaps out A, B, C and writes them in
    // that order.
    if (std::this_thread::get_id() != mainThread_) return;
    batch.swap(pending_);  // earlier records of other threads go first, keeping call order
  }
  WriteBatch(std::move(batch));
}

void AnalyticsClient::WriteBatch(std::vector<Entry> batch) {
  for (const Entry& entry : batch) Write(entry);
}

void AnalyticsClient::Write(const Entry& entry) {
  if (!entry.warning.empty()) Log::Warning(entry.warning);
  file_.Append(entry.line.dump() + '\n');
  if (trace_) trace_->Emit("analytics", entry.line);
}

}  // namespace cakery
