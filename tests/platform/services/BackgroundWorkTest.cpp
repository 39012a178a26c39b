/*
 * These tests pin down how background work is counted and waited for. Work enters the count either
 * through a token from Begin or through a callable wrapped by Track, and leaves it once when it
 * ends. The count belongs to the whole process, so a test that leaves work open would upset the
 * exact counts that later tests expect. WaitForAll blocks until the count is zero, or gives up at
 * a time limit if one is passed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/services/BackgroundWork.h"

namespace cakery {
namespace {

using namespace std::chrono_literals;

TEST(BackgroundWorkTest, TokensCountUntilTheyEnd) {
  // Later expectations are relative to this starting count, so work already open would not break
  // them.
  int before = BackgroundWork::Outstanding();
  BackgroundWork::Token a = BackgroundWork::Begin();
  BackgroundWork::Token b = BackgroundWork::Begin();
  EXPECT_EQ(BackgroundWork::Outstanding(), before + 2);

  a.End();
  a.End();  // a second End must not end someone else's work
  EXPECT_EQ(BackgroundWork::Outstanding(), before + 1);

  // A move hands over the duty to end the work, so the count stays the same and the source token
  // becomes inactive.
  BackgroundWork::Token moved = std::move(b);
  EXPECT_FALSE(b.Active());
  EXPECT_TRUE(moved.Active());
  EXPECT_EQ(BackgroundWork::Outstanding(), before + 1);

  moved = BackgroundWork::Begin();  // assigning over a live token ends the old work
  EXPECT_EQ(BackgroundWork::Outstanding(), before + 1);
  { BackgroundWork::Token scoped = std::move(moved); }
  EXPECT_EQ(BackgroundWork::Outstanding(), before);
}

TEST(BackgroundWorkTest, WaitForAllWaitsForEveryWorker) {
  std::atomic<int> finished{0};
  std::vector<std::thread> workers;
  for (int i = 0; i < 4; ++i) {
    BackgroundWork::Token token = BackgroundWork::Begin();
    workers.emplace_back([&finished, i, token = std::move(token)]() mutable {
      // The workers sleep 20, 40, 60 and 80 ms, so a wait that returned after the first one would
      // see fewer than four finished.
      std::this_thread::sleep_for(std::chrono::milliseconds(20 * (i + 1)));
      ++finished;
      // The counter must rise before the token ends, because WaitForAll may return as soon as the
      // last token is gone.
      token.End();
    });
  }
  BackgroundWork::WaitForAll();
  EXPECT_EQ(finished, 4);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
  // The wait covers the tokens, not the threads themselves, and destroying a thread that is still
  // joinable would terminate the program.
  for (std::thread& worker : workers) worker.join();
}

TEST(BackgroundWorkTest, BoundedWaitReportsWorkLeftOver) {
  BackgroundWork::Token token = BackgroundWork::Begin();
  EXPECT_FALSE(BackgroundWork::WaitForAll(1ms));
  token.End();
  EXPECT_TRUE(BackgroundWork::WaitForAll(1ms));
}

TEST(BackgroundWorkTest, TrackedTaskCountsUntilItHasRunOnce) {
  int runs = 0;
  std::function<void()> task = BackgroundWork::Track([&runs] { ++runs; });
  // Copies of a tracked task share one count and one run: the count stays at 1 here, and calling
  // either copy uses up both.
  std::function<void()> copy = task;
  EXPECT_EQ(BackgroundWork::Outstanding(), 1);
  copy();
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
  task();  // the first call was the notification; copies do not repeat it
  EXPECT_EQ(runs, 1);
}

TEST(BackgroundWorkTest, TrackedTaskDroppedUnrunStopsCounting) {
  bool ran = false;
  {
    std::function<void()> task = BackgroundWork::Track([&ran] { ran = true; });
    EXPECT_EQ(BackgroundWork::Outstanding(), 1);
  }
  EXPECT_FALSE(ran);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

TEST(BackgroundWorkTest, TrackedTaskThatThrowsStillEnds) {
  std::function<void()> task = BackgroundWork::Track([] { throw std::runtime_error("sdk failure"); });
  EXPECT_THROW(task(), std::runtime_error);
  EXPECT_EQ(BackgroundWork::Outstanding(), 0);
}

// How a simulated ad network posts a notification: tracked when due, run by its own thread.
TEST(BackgroundWorkTest, WaitCoversANotificationPostedToAnotherThread) {
  std::atomic<bool> delivered{false};
  std::function<void()> notify = BackgroundWork::Track([&delivered] {
    std::this_thread::sleep_for(30ms);
    delivered = true;
  });
  // The thread holds a copy while the original stays alive in this scope, so it is the run that
  // ends the count, not the destruction of the last copy.
  std::thread sdk([notify] { notify(); });
  BackgroundWork::WaitForAll();
  EXPECT_TRUE(delivered);
  sdk.join();
}

}  // namespace
}  // namespace cakery
