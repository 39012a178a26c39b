/*
 * Fetches a remote document of settings in the background and answers lookups from it, with
 * built-in defaults behind it. The Async calls return a RemoteTask at once, and their callbacks
 * run one at a time on a single completion thread, not on the caller's. A fetched document is only
 * held ready: lookups see it after ActivateAsync has copied it into the active one. The documents,
 * the address and the fetch status are shared between threads under mutex_, which is released
 * before a callback runs, so a callback may call the service again.
 */
#include "ads/RemoteConfigService.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <thread>
#include <utility>

#include "platform/core/Log.h"
#include "platform/services/BackgroundWork.h"
#include "platform/services/ServiceLogger.h"

namespace cakery {

const char* RemoteFetchStatusName(RemoteFetchStatus status) {
  switch (status) {
    case RemoteFetchStatus::Success: return "Success";
    case RemoteFetchStatus::Failure: return "Failure";
    case RemoteFetchStatus::Pending: return "Pending";
  }
  return "Failure";
}

// Copies of a started task share one state, which is how the copy captured by posted work reports
// to the one the caller holds. A task not made here has no state, and completing it does nothing.
RemoteTask RemoteTask::Started() {
  RemoteTask task;
  task.state_ = std::make_shared<State>();
  return task;
}

void RemoteTask::Complete(bool faulted) const {
  if (!state_) return;
  // The outcome is written before the completed flag, so the flag goes up only once there is a
  // result to read.
  state_->faulted = faulted;
  state_->completed = true;
}

// One worker that runs the service's completions in the order they were posted. Each posted piece counts as
// background work until it has run, so a headless frame waits for the hand-over it makes.
class RemoteConfigService::CompletionThread {
 public:
  CompletionThread() : thread_([this] { Run(); }) {}
  // Lets the piece that is running finish and drops those still queued. It must not run on the
  // worker itself, since a thread cannot join itself.
  ~CompletionThread() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    queue_.clear();  // dropped unrun: their background-work counts end here
  }
  CompletionThread(const CompletionThread&) = delete;
  CompletionThread& operator=(const CompletionThread&) = delete;

  void Post(std::function<void()> work) {
    std::function<void()> tracked = BackgroundWork::Track(std::move(work));
    {
      std::lock_guard lock(mutex_);
      if (stopping_) return;
      queue_.push_back(std::move(tracked));
    }
    wake_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      // Declared inside the loop so that a finished piece and its captures are destroyed before
      // the next wait.
      std::function<void()> work;
      {
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping and after each wake-up, so a post made while
        // the worker was busy is not missed.
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        work = std::move(queue_.front());
        queue_.pop_front();
      }
      // The lock is released by now, so a piece may post further work. An exception leaving the
      // thread function would end the process, so it is logged and the loop goes on.
      try {
        work();
      } catch (const std::exception& e) {
        ServiceLogger::logError(std::string("RemoteConfigService: a completion threw: ") + e.what());
      } catch (...) {
        ServiceLogger::logError("RemoteConfigService: a completion threw");
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  // Declared last because members are initialised in this order: the thread enters Run at once and
  // needs the mutex, the queue and the flag to exist.
  std::thread thread_;
};

namespace {
// A game that names no remote configuration is not failing: it plays with its built-in values.
constexpr const char* kNoAddress = "no remote configuration address";

std::mutex instanceMutex;
std::unique_ptr<RemoteConfigService> instance;
}  // namespace

RemoteConfigService::RemoteConfigService(FetchLimits limits)
    : completions_(std::make_unique<CompletionThread>()), fetcher_(std::make_unique<HttpFetcher>(limits)) {}

RemoteConfigService::~RemoteConfigService() {
  // Fetch callbacks post to the completion thread, so the fetcher goes first.
  fetcher_.reset();
  completions_.reset();
}

// Creates the service on first use. The reference holds until Shutdown; a call after that builds a
// new service with nothing fetched.
RemoteConfigService& RemoteConfigService::Instance() {
  std::lock_guard lock(instanceMutex);
  if (!instance) instance = std::make_unique<RemoteConfigService>();
  return *instance;
}

void RemoteConfigService::Shutdown() {
  // Outlives the locked block so that the service is destroyed with instanceMutex free. Its
  // destructor joins the completion thread, and a completion calling Instance would otherwise wait
  // for this lock while the join waited for it.
  std::unique_ptr<RemoteConfigService> gone;
  {
    std::lock_guard lock(instanceMutex);
    gone = std::move(instance);
  }
}

void RemoteConfigService::SetAddress(std::string url) {
  // An empty address gives no warning: it means no remote configuration, and FetchAsync answers it
  // without the fetcher.
  if (!url.empty() && !HttpFetcher::IsAllowedAddress(url))
    Log::Warning("remote configuration " + url +
                 " refused: it is fetched only over https (or file://, or http:// on 127.0.0.1 or localhost); "
                 "playing with the stored or default settings");
  std::lock_guard lock(mutex_);
  address_ = std::move(url);
}

std::string RemoteConfigService::Address() const {
  std::lock_guard lock(mutex_);
  return address_;
}

void RemoteConfigService::SetDependencyStatus(RemoteDependencyStatus status) {
  std::lock_guard lock(mutex_);
  dependencies_ = status;
}

void RemoteConfigService::SetLogLevel(RemoteLogLevel level) {
  std::lock_guard lock(mutex_);
  logLevel_ = level;
}

RemoteLogLevel RemoteConfigService::LogLevel() const {
  std::lock_guard lock(mutex_);
  return logLevel_;
}

void RemoteConfigService::Post(std::function<void()> work) { completions_->Post(std::move(work)); }

RemoteTask RemoteConfigService::CheckAndFixDependenciesAsync(DependencyDone done) {
  RemoteTask task = RemoteTask::Started();
  Post([this, task, done = std::move(done)] {
    RemoteDependencyStatus status;
    {
      // Read when the piece runs, not when the check was requested, so a status set in between
      // counts.
      std::lock_guard lock(mutex_);
      status = dependencies_;
    }
    task.Complete(status != RemoteDependencyStatus::Available);
    if (done) done(status);
  });
  return task;
}

RemoteTask RemoteConfigService::SetDefaultsAsync(nlohmann::json defaults, TaskDone done) {
  RemoteTask task = RemoteTask::Started();
  Post([this, task, defaults = std::move(defaults), done = std::move(done)] {
    // Passing the defaults through text puts them under the same parser as a fetched document;
    // null stands for an empty object.
    RemoteDocument parsed = RemoteDocument::Parse(defaults.is_null() ? "{}" : defaults.dump());
    {
      std::lock_guard lock(mutex_);
      if (parsed.ok()) defaults_ = std::move(parsed);
    }
    if (!parsed.ok()) LogError("defaults refused: " + parsed.error());
    task.Complete(!parsed.ok());
    if (done) done(task);
  });
  return task;
}

RemoteTask RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, TaskDone done) {
  RemoteTask task = RemoteTask::Started();
  std::string url;
  bool fresh = false;
  {
    std::lock_guard lock(mutex_);
    // With an expiration of 3600 s and a success 600 s ago, the task completes without a request;
    // from 3600 s on it fetches again, and an expiration of 0 always fetches. Failures do not move
    // lastSuccess_, so they never hold back the next attempt. The steady clock keeps changes to
    // the system time out of this.
    fresh = everFetched_ && cacheExpiration.count() > 0 &&
            std::chrono::steady_clock::now() - lastSuccess_ < cacheExpiration;
    if (!fresh) info_.lastFetchStatus = RemoteFetchStatus::Pending;
    url = address_;
  }
  if (fresh) {
    Post([task, done = std::move(done)] {
      task.Complete(false);
      if (done) done(task);
    });
    return task;
  }
  std::lock_guard fetcherLock(fetcherMutex_);
  if (!fetcher_) return task;
  if (url.empty()) {
    FetchResult none;
    // FetchDone compares its error with this text to log a plain message instead of a failure.
    none.error = kNoAddress;
    Post([this, none = std::move(none), task, done = std::move(done)]() mutable {
      FetchDone(std::move(none), task, done);
    });
    return task;
  }
  // The fetch's worker hands over to the completion thread, counted as background work all the way.
  fetcher_->Fetch(url, [this, task, done = std::move(done)](FetchResult result) mutable {
    Post([this, result = std::move(result), task, done = std::move(done)]() mutable {
      FetchDone(std::move(result), task, done);
    });
  });
  return task;
}

void RemoteConfigService::FetchDone(FetchResult result, const RemoteTask& task, const TaskDone& done) {
  std::string error = result.error;
  RemoteDocument document;
  if (result.ok()) {
    document = RemoteDocument::Parse(result.body);
    if (!document.ok()) error = "malformed document: " + document.error();
  }
  bool success = result.ok() && document.ok();
  // Counted here because the document is moved into fetched_ before the count is logged.
  size_t count = success ? document.Keys().size() : 0;
  {
    std::lock_guard lock(mutex_);
    info_.lastFetchStatus = success ? RemoteFetchStatus::Success : RemoteFetchStatus::Failure;
    info_.lastError = success ? "" : error;
    // A failed fetch changes only the status and error, so an earlier document stays available.
    if (success) {
      fetched_ = std::move(document);
      fetchedIsNew_ = true;
      info_.fetchTime = std::chrono::system_clock::now();
      lastSuccess_ = std::chrono::steady_clock::now();
      everFetched_ = true;
    }
  }
  if (success)
    LogInfo("fetched " + std::to_string(count) + " remote values");
  else if (error == kNoAddress)
    LogInfo("no remote configuration address is set; the built-in values stand");
  else
    LogError("fetch failed: " + error);
  task.Complete(!success);
  if (done) done(task);
}

RemoteTask RemoteConfigService::ActivateAsync(TaskDone done) {
  RemoteTask task = RemoteTask::Started();
  Post([this, task, done = std::move(done)] {
    bool changed = false;
    {
      std::lock_guard lock(mutex_);
      // One fetch can be activated once: a second call without a new fetch in between changes
      // nothing and its task ends faulted.
      if (fetchedIsNew_) {
        active_ = fetched_;
        fetchedIsNew_ = false;
        changed = true;
      }
    }
    task.Complete(!changed);
    if (done) done(task);
  });
  return task;
}

RemoteFetchInfo RemoteConfigService::Info() const {
  std::lock_guard lock(mutex_);
  return info_;
}

// Call with mutex_ held and use the pointer only while holding it. The choice goes by presence
// alone: if the active document has the key but its value does not convert, the getters return an
// empty text, 0 or false and do not try the defaults.
const RemoteDocument* RemoteConfigService::Holding(const std::string& key) const {
  if (active_.Has(key)) return &active_;
  if (defaults_.Has(key)) return &defaults_;
  return nullptr;
}

std::string RemoteConfigService::GetString(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const RemoteDocument* document = Holding(key);
  return document ? document->GetText(key).value_or("") : "";
}

std::int64_t RemoteConfigService::GetLong(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const RemoteDocument* document = Holding(key);
  return document ? document->GetInteger(key).value_or(0) : 0;
}

bool RemoteConfigService::GetBool(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const RemoteDocument* document = Holding(key);
  return document ? document->GetBool(key).value_or(false) : false;
}

bool RemoteConfigService::Has(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return Holding(key) != nullptr;
}

void RemoteConfigService::LogInfo(const std::string& text) const {
  // LogLevel locks mutex_, so callers release it before logging.
  if (LogLevel() == RemoteLogLevel::Info) ServiceLogger::logMessage("RemoteConfigService: " + text);
}

void RemoteConfigService::LogError(const std::string& text) const {
  ServiceLogger::logError("RemoteConfigService: " + text);
}

}  // namespace cakery
