#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/services/HttpFetcher.h"
#include "platform/services/RemoteDocument.h"

namespace cakery {

// Whether the remote services can run on this device.
enum class RemoteDependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };

enum class RemoteFetchStatus { Success, Failure, Pending };

// How much the service itself logs: its informational lines, or only its errors.
enum class RemoteLogLevel { Info, Error };

// "Success", "Failure" or "Pending".
const char* RemoteFetchStatusName(RemoteFetchStatus status);

// The completion of one asynchronous operation of the service, shared by the caller and the service; any thread
// may ask it. A default-made task never completes.
class RemoteTask {
 public:
  RemoteTask() = default;
  // Made by the service for each operation it starts.
  static RemoteTask Started();

  bool IsCompleted() const { return state_ && state_->completed.load(); }
  // Completed, and the operation failed.
  bool IsFaulted() const { return state_ && state_->faulted.load(); }

 private:
  friend class RemoteConfigService;
  struct State {
    std::atomic<bool> completed{false};
    std::atomic<bool> faulted{false};
  };
  void Complete(bool faulted) const;

  std::shared_ptr<State> state_;
};

// What the last fetch came to.
struct RemoteFetchInfo {
  RemoteFetchStatus lastFetchStatus = RemoteFetchStatus::Pending;
  std::chrono::system_clock::time_point fetchTime{};  // of the last successful fetch; the epoch before one
  std::string lastError;                              // why the last fetch failed; empty otherwise
};

// The remote configuration client: fetches one JSON document of remote keys to values from the configured address
// (https, http or file) through HttpFetcher, keeps it as the fetched values, and hands out the activated values by
// key. Asynchronous operations complete on the service's own completion thread, in the order they finish; their
// callbacks must only hand the work on (to ThreadDispatcher for the main thread). A failed or malformed fetch is a
// Failure status, never an exception, and leaves the activated values as they were. Every method may be called
// from any thread.
class RemoteConfigService {
 public:
  using TaskDone = std::function<void(const RemoteTask&)>;
  using DependencyDone = std::function<void(RemoteDependencyStatus)>;

  explicit RemoteConfigService(FetchLimits limits = {});
  // Cancels fetches under way and waits for the service's threads; callbacks not yet run are dropped.
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  // The process-wide service, made on first use.
  static RemoteConfigService& Instance();
  // Destroys the process-wide service (waiting for its threads), so the next Instance() is a fresh one. The
  // runner calls it before the engine and the dispatcher go; tests between cases.
  static void Shutdown();

  // The document's address; an empty one makes every fetch fail.
  void SetAddress(std::string url);
  std::string Address() const;
  // What the dependency check answers from now on (Available unless told otherwise: a device without the
  // services, or a test).
  void SetDependencyStatus(RemoteDependencyStatus status);
  void SetLogLevel(RemoteLogLevel level);
  RemoteLogLevel LogLevel() const;

  // Checks that the services can run; done gets the answer on the completion thread.
  RemoteTask CheckAndFixDependenciesAsync(DependencyDone done);
  // Replaces the defaults (an object of keys to values) answered for keys the activated values lack.
  RemoteTask SetDefaultsAsync(nlohmann::json defaults, TaskDone done);
  // Fetches the document, unless the last successful fetch is younger than cacheExpiration (zero: always
  // fetch). The fetched values wait for ActivateAsync; the status is Pending until the fetch ends.
  RemoteTask FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done);
  // Makes the last fetched values the activated ones; done's task is faulted when there was nothing new.
  RemoteTask ActivateAsync(TaskDone done);
  RemoteFetchInfo Info() const;

  // Activated value, else default, else "" / 0 / false. A text as it is; numbers and booleans spelled as JSON.
  std::string GetString(const std::string& key) const;
  // Whole numbers within 64 bits (or a text spelling one); anything else reads as 0.
  std::int64_t GetLong(const std::string& key) const;
  // A boolean or the text "true"/"false"; anything else reads as false.
  bool GetBool(const std::string& key) const;
  // Whether the activated values or the defaults hold the key.
  bool Has(const std::string& key) const;

 private:
  class CompletionThread;
  void Post(std::function<void()> work);
  void FetchDone(FetchResult result, const RemoteTask& task, const TaskDone& done);
  const RemoteDocument* Holding(const std::string& key) const;
  void LogInfo(const std::string& text) const;
  void LogError(const std::string& text) const;

  mutable std::mutex mutex_;  // guards everything below but the fetcher and the completion thread
  std::string address_;
  RemoteDependencyStatus dependencies_ = RemoteDependencyStatus::Available;
  RemoteLogLevel logLevel_ = RemoteLogLevel::Error;
  RemoteDocument defaults_;
  RemoteDocument fetched_;
  RemoteDocument active_;
  bool fetchedIsNew_ = false;
  RemoteFetchInfo info_;
  std::chrono::steady_clock::time_point lastSuccess_{};
  bool everFetched_ = false;

  std::unique_ptr<CompletionThread> completions_;
  std::mutex fetcherMutex_;  // HttpFetcher is driven from one thread at a time
  std::unique_ptr<HttpFetcher> fetcher_;
};

}  // namespace cakery
