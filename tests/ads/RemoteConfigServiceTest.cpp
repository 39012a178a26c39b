/*
 * Exercises the remote configuration client alone, without an engine or dispatcher. A test gives
 * it an address, starts a fetch, blocks until the callback arrives from another thread, activates
 * the result and reads typed values. Fetched values stay apart from the active ones until
 * activation, and defaults fill in for keys the active ones lack. Documents come from temporary
 * files or loopback servers, so failures and request counts can be staged without outside network
 * access.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "ads/AdsTestSupport.h"
#include "ads/RemoteConfigService.h"

namespace cakery {
namespace {

using namespace std::chrono_literals;
using testing::DocumentServer;
using testing::TempFolder;

// Waits for one callback of the service, on whatever thread it comes.
class Completion {
 public:
  // The callback keeps a pointer to this object, so a Completion must outlive the callbacks it has
  // handed out. It may hand out several, which all add to one count.
  RemoteConfigService::TaskDone Callback() {
    return [this](const RemoteTask&) {
      std::lock_guard lock(mutex_);
      thread_ = std::this_thread::get_id();
      ++count_;
      done_.notify_all();
    };
  }
  // True once count callbacks have come (within a generous limit, so a hang fails instead of blocking).
  bool WaitFor(int count) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so a callback that came before the wait still
    // counts. The count runs from construction: WaitFor(2) means two callbacks in total, not two
    // more.
    return done_.wait_for(lock, 20s, [&] { return count_ >= count; });
  }
  std::thread::id Thread() {
    // The id is written on the service's thread, so the read takes the same lock.
    std::lock_guard lock(mutex_);
    return thread_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  int count_ = 0;
  std::thread::id thread_;
};

class RemoteConfigClient : public ::testing::Test {
 protected:
  RemoteConfigClient() { ServiceLogger::SetEcho(false); }

  // Fetches then activates, waiting for both.
  void FetchAndActivate() {
    // An ASSERT in here ends just this helper; the calling test goes on and fails at its own
    // checks.
    Completion fetched;
    service.FetchAsync(0s, fetched.Callback());
    ASSERT_TRUE(fetched.WaitFor(1));
    Completion activated;
    service.ActivateAsync(activated.Callback());
    ASSERT_TRUE(activated.WaitFor(1));
  }

  // Declared before the service and so destroyed after it: the files remain while the service
  // shuts down.
  TempFolder folder;
  RemoteConfigService service;
};

TEST_F(RemoteConfigClient, FetchedValuesWaitForActivation) {
  service.SetAddress(folder.WriteDocument("remote.json", R"({"Greeting":"hello","Coins":12,"Snow":true})"));
  Completion fetched;
  RemoteTask task = service.FetchAsync(0s, fetched.Callback());
  ASSERT_TRUE(fetched.WaitFor(1));
  // The handle was returned before the work finished, so it must follow the running task rather
  // than hold a snapshot.
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_EQ(service.Info().lastFetchStatus, RemoteFetchStatus::Success);
  // Checked between the two steps, where a service that activated by itself would be caught.
  EXPECT_FALSE(service.Has("Greeting")) << "not active before activation";

  Completion activated;
  service.ActivateAsync(activated.Callback());
  ASSERT_TRUE(activated.WaitFor(1));
  EXPECT_EQ(service.GetString("Greeting"), "hello");
  EXPECT_EQ(service.GetLong("Coins"), 12);
  EXPECT_TRUE(service.GetBool("Snow"));
  EXPECT_EQ(service.GetString("Coins"), "12") << "numbers read as their JSON spelling";
}

TEST_F(RemoteConfigClient, CompletionsComeOnTheServicesOwnThread) {
  service.SetAddress(folder.WriteDocument("remote.json", "{}"));
  Completion fetched;
  service.FetchAsync(0s, fetched.Callback());
  ASSERT_TRUE(fetched.WaitFor(1));
  // Callers can't touch main-thread state straight from a callback and must hand that work over.
  EXPECT_NE(fetched.Thread(), std::this_thread::get_id());
}

TEST_F(RemoteConfigClient, FailedFetchKeepsTheActivatedValues) {
  service.SetAddress(folder.WriteDocument("remote.json", R"({"Greeting":"hello"})"));
  FetchAndActivate();
  // Two ways to fail: a refused connection, and a document that arrives but is cut off in the
  // middle of its JSON.
  for (std::string address : {testing::UnreachableUrl(), folder.WriteDocument("bad.json", "{\"Greeting\":")}) {
    SCOPED_TRACE(address);
    service.SetAddress(address);
    Completion fetched;
    RemoteTask task = service.FetchAsync(0s, fetched.Callback());
    ASSERT_TRUE(fetched.WaitFor(1));
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(service.Info().lastFetchStatus, RemoteFetchStatus::Failure);
    EXPECT_FALSE(service.Info().lastError.empty());
    Completion activated;
    RemoteTask activation = service.ActivateAsync(activated.Callback());
    ASSERT_TRUE(activated.WaitFor(1));
    // The earlier values were already activated, so a failed fetch leaves nothing pending and the
    // activation itself faults.
    EXPECT_TRUE(activation.IsFaulted()) << "nothing new to activate";
    EXPECT_EQ(service.GetString("Greeting"), "hello");
  }
}

TEST_F(RemoteConfigClient, ZeroExpiryAsksTheServerEveryTimeALongerOneDoesNot) {
  DocumentServer server(R"({"Greeting":"hello"})");
  service.SetAddress(server.Url());
  // Shared by the three fetches, hence the waits for 1, 2 and 3.
  Completion fetches;
  service.FetchAsync(0s, fetches.Callback());
  ASSERT_TRUE(fetches.WaitFor(1));
  service.FetchAsync(0s, fetches.Callback());
  ASSERT_TRUE(fetches.WaitFor(2));
  EXPECT_EQ(server.Requests(), 2);
  service.FetchAsync(3600s, fetches.Callback());
  // A fetch answered from the cache must still run its callback, or callers waiting on it would
  // hang.
  ASSERT_TRUE(fetches.WaitFor(3));
  EXPECT_EQ(server.Requests(), 2) << "a fetch younger than the expiry is reused";
  EXPECT_EQ(service.Info().lastFetchStatus, RemoteFetchStatus::Success);
}

TEST_F(RemoteConfigClient, DefaultsAnswerForKeysTheActivatedValuesLack) {
  Completion set;
  service.SetDefaultsAsync({{"Greeting", "hi"}, {"Level", 2}}, set.Callback());
  ASSERT_TRUE(set.WaitFor(1));
  // Defaults answer as soon as they are set, with no fetch or activation.
  EXPECT_EQ(service.GetString("Greeting"), "hi");
  service.SetAddress(folder.WriteDocument("remote.json", R"({"Greeting":"hello"})"));
  FetchAndActivate();
  EXPECT_EQ(service.GetString("Greeting"), "hello");
  // The document has no Level, so activation must lay its values over the defaults rather than
  // replace them.
  EXPECT_EQ(service.GetLong("Level"), 2);
}

// A value of the wrong kind isn't coerced: 2.5 reads as 0, not 2, and "yes" isn't true. These
// getters give the same answer for a null as for an absent key.
TEST_F(RemoteConfigClient, UnfitValuesReadAsEmpty) {
  service.SetAddress(folder.WriteDocument("remote.json", R"({"Half":2.5,"Word":"yes","Nothing":null})"));
  FetchAndActivate();
  EXPECT_EQ(service.GetLong("Half"), 0);
  EXPECT_FALSE(service.GetBool("Word"));
  EXPECT_EQ(service.GetString("Nothing"), "");
  EXPECT_EQ(service.GetString("Absent"), "");
  EXPECT_EQ(service.GetLong("Absent"), 0);
  EXPECT_FALSE(service.GetBool("Absent"));
}

TEST_F(RemoteConfigClient, DependencyCheckAnswersTheDevicesState) {
  for (RemoteDependencyStatus status : {RemoteDependencyStatus::Available, RemoteDependencyStatus::UnavailableOther}) {
    service.SetDependencyStatus(status);
    // Fresh for each status, so the first answer can't satisfy the second wait.
    std::mutex mutex;
    std::condition_variable done;
    std::optional<RemoteDependencyStatus> answer;
    service.CheckAndFixDependenciesAsync([&](RemoteDependencyStatus s) {
      std::lock_guard lock(mutex);
      answer = s;
      done.notify_all();
    });
    std::unique_lock lock(mutex);
    ASSERT_TRUE(done.wait_for(lock, 20s, [&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, status);
  }
}

// Destroys the service while its request hangs. The destructor has to end the fetch without
// calling back, since the callback may refer to things that are already gone.
TEST_F(RemoteConfigClient, DestroyedWithAFetchUnderWayRunsNoCallback) {
  int listener = socket(AF_INET, SOCK_STREAM, 0);  // accepts the connection and never answers
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), length), 0);
  // The system completes connections to a listening socket by itself, so the client connects and
  // then waits for a reply although accept isn't called.
  ASSERT_EQ(listen(listener, 1), 0);
  // The port was left at zero for the system to choose; this reads back the one it gave.
  getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
  // Declared outside the block because the callback refers to it and would run on another thread.
  std::atomic<int> called{0};
  {
    RemoteConfigService doomed;
    doomed.SetAddress("http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/");
    doomed.FetchAsync(0s, [&](const RemoteTask&) { ++called; });
  }
  // Closed after the service is gone; closing earlier would drop the connection and let the fetch
  // end as an ordinary failure.
  close(listener);
  EXPECT_EQ(called, 0);
}

}  // namespace
}  // namespace cakery
