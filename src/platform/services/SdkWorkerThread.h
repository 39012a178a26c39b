#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace cakery {

// The thread an SDK stand-in reports on, as a real SDK calls back on its own threads: tasks run one at a time
// in the order posted. Each posted task counts as BackgroundWork until it has run, so a headless run's
// end-of-frame wait sees its notification handed on before the next frame starts.
class SdkWorkerThread {
 public:
  // Starts the thread; name is for diagnostics only.
  explicit SdkWorkerThread(std::string name);
  // Runs the tasks already posted, then stops the thread.
  ~SdkWorkerThread();
  SdkWorkerThread(const SdkWorkerThread&) = delete;
  SdkWorkerThread& operator=(const SdkWorkerThread&) = delete;

  // Queues a task for the thread; callable from any thread. An exception a task throws goes to standard error and is
  // dropped.
  void Post(std::function<void()> task);
  // Blocks until every task posted so far has run; the tasks must not wait for the calling thread.
  void WaitIdle();
  // The thread's id, for checks that a notification did not run on the main thread.
  std::thread::id Id() const { return thread_.get_id(); }
  const std::string& Name() const { return name_; }

 private:
  void Run();

  std::string name_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> tasks_;
  bool stopping_ = false;
  bool running_ = false;  // a task is running now
  std::thread thread_;    // last: starts once the queue exists
};

}  // namespace cakery
