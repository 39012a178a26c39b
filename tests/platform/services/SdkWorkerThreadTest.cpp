/*
 * Exercises a worker thread that runs posted tasks one after another, and its link to the
 * process-wide BackgroundWork count. Tasks write to locals of the test, so each test waits for the
 * worker before it reads them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "platform/services/BackgroundWork.h"
#include "platform/services/SdkWorkerThread.h"

namespace cakery {
namespace {

TEST(SdkWorkerThreadTest, TasksRunOffTheCallersThreadInTheOrderPosted) {
  SdkWorkerThread worker("test");
  // The vectors need no lock: the worker alone writes them, and the test reads them after
  // WaitIdle.
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  for (int i = 0; i < 50; ++i)
    worker.Post([&, i] {
      order.push_back(i);
      threads.push_back(std::this_thread::get_id());
    });
  worker.WaitIdle();
  ASSERT_EQ(order.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(order[i], i);
  for (std::thread::id t : threads) EXPECT_EQ(t, worker.Id());
  EXPECT_NE(worker.Id(), std::this_thread::get_id());
}

TEST(SdkWorkerThreadTest, APostedTaskCountsAsBackgroundWorkUntilItHasRun) {
  SdkWorkerThread worker("test");
  // Holds the task open so that the outstanding count can be read before it finishes.
  std::atomic<bool> release{false};
  std::atomic<bool> ran{false};
  worker.Post([&] {
    while (!release) std::this_thread::yield();
    ran = true;
  });
  EXPECT_GE(BackgroundWork::Outstanding(), 1);
  release = true;
  BackgroundWork::WaitForAll();
  EXPECT_TRUE(ran) << "the end-of-frame wait covers the notification";
}

TEST(SdkWorkerThreadTest, AThrowingTaskDoesNotStopTheThread) {
  SdkWorkerThread worker("test");
  bool after = false;
  worker.Post([] { throw std::runtime_error("listener bug"); });
  worker.Post([&] { after = true; });
  worker.WaitIdle();
  EXPECT_TRUE(after);
  // The throwing task must give back its count too, or a later WaitForAll would hang.
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

TEST(SdkWorkerThreadTest, StoppingRunsWhatWasAlreadyPosted) {
  std::atomic<int> ran{0};
  {
    // The inner scope destroys the worker before the count is read, so its destructor has to
    // finish all 20 tasks.
    SdkWorkerThread worker("test");
    for (int i = 0; i < 20; ++i) worker.Post([&] { ++ran; });
  }
  EXPECT_EQ(ran, 20);
}

}  // namespace
}  // namespace cakery
