/*
 * Exercises a queue that carries actions from any thread to the engine's main thread: Enqueue
 * stores an action, and the frame run by Step later drains it. The tests pin down when in a frame
 * the drain comes, the order it keeps, what it does with an action that throws, and which
 * dispatcher object stays alive. The dispatcher is reached through static members, so a setting
 * changed by one test has to be put back before the next.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include "monetization/MonetizationTestSupport.h"
#include "monetization/ThreadDispatcher.h"
#include "platform/services/BackgroundWork.h"

namespace cakery::testing {
namespace {

class ThreadDispatcherFixture : public ServiceFixture {
 protected:
  // The frame stepped here is over before a test body starts, so whatever the test enqueues or
  // hooks is first handled by its own Step.
  ThreadDispatcherFixture() {
    ThreadDispatcher::Initialize(engine);
    Step();
  }
};

TEST_F(ThreadDispatcherFixture, RunsEveryActionFromManyThreadsOnTheMainThreadInEachThreadsOrder) {
  constexpr int kThreads = 8;
  constexpr int kPerThread = 2000;
  const std::thread::id main = std::this_thread::get_id();
  // Needs no lock: the outer vector gets its full size before the threads start, and the inner
  // ones are changed only by the actions, which are expected to run on the main thread.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> offMain{0};
  std::atomic<bool> go{false};

  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      while (!go.load()) std::this_thread::yield();
      for (int i = 0; i < kPerThread; ++i)
        ThreadDispatcher::Enqueue([&, t, i] {
          if (std::this_thread::get_id() != main) ++offMain;
          seen[t].push_back(i);
        });
    });
  go = true;
  // The frame loop drains while the threads are still enqueueing.
  for (int frame = 0; frame < 20; ++frame) Step();
  for (std::thread& t : threads) t.join();
  // With the producers joined nothing new can arrive, so this frame takes whatever the 20 above
  // left of the 8 x 2000 = 16000 actions.
  Step();

  EXPECT_EQ(offMain.load(), 0);
  EXPECT_EQ(ThreadDispatcher::Pending(), 0u);
  for (int t = 0; t < kThreads; ++t) {
    // Stops the test on a wrong count, so the index below stays within the vector.
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kPerThread)) << "thread " << t;
    for (int i = 0; i < kPerThread; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

TEST_F(ThreadDispatcherFixture, DrainsOncePerFrameAfterPhysicsAndBeforeDrawing) {
  std::vector<std::string> order;
  // The two hooks mark both sides of the drain, so the recorded order shows where in the frame it
  // falls.
  engine.AddHook(Engine::Phase::Physics, [&] { order.push_back("physics"); });
  engine.AddHook(Engine::Phase::Draw, [&] { order.push_back("draw"); });
  ThreadDispatcher::Enqueue([&] { order.push_back("action"); });
  EXPECT_TRUE(order.empty()) << "nothing runs at Enqueue";
  Step();
  EXPECT_EQ(order, (std::vector<std::string>{"physics", "action", "draw"}));
}

TEST_F(ThreadDispatcherFixture, AnActionMayEnqueueAnotherWhichRunsInTheSameDrain) {
  int ran = 0;
  ThreadDispatcher::Enqueue([&] {
    ++ran;
    // Enqueued while the drain is running the outer action: a drain that took only the actions
    // present at its start would leave ran at 1 after the Step.
    ThreadDispatcher::Enqueue([&] { ++ran; });
  });
  Step();
  EXPECT_EQ(ran, 2);
}

// An action that hands work to another thread (which queues its answer back later): on the simulated clock the
// drain waits for it after the action, so the answer runs in the same frame however slow the thread is.
TEST_F(ThreadDispatcherFixture, OnTheSimulatedClockWorkAnActionHandsOverAnswersInTheSameDrain) {
  for (bool settles : {true, false}) {
    SCOPED_TRACE(settles ? "waiting after each action" : "not waiting");
    if (settles) ThreadDispatcher::SetAfterEachAction([] { BackgroundWork::WaitForAll(); });
    std::atomic<bool> answered{false};
    std::thread worker;
    ThreadDispatcher::Enqueue([&] {
      // The capture calls Begin on the main thread, before the worker exists, so the wait after
      // this action finds the work pending even if the worker has not been scheduled yet.
      worker = std::thread([&, token = BackgroundWork::Begin()]() mutable {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Has to come before End: once the token is ended the wait may return, and the answer must
        // already be in the queue for the same drain to find it.
        ThreadDispatcher::Enqueue([&] { answered = true; });
        token.End();
      });
    });
    Step();
    EXPECT_EQ(answered.load(), settles);
    // After the join the answer is certainly queued, so the next Step runs it in the case without
    // waiting too.
    worker.join();
    Step();
    EXPECT_TRUE(answered.load()) << "the next frame at the latest";
    // The second pass expects no waiting, and the setting would otherwise reach into later tests.
    ThreadDispatcher::SetAfterEachAction(nullptr);
  }
}

TEST_F(ThreadDispatcherFixture, AThrowingActionIsReportedToAnalyticsAndTheDrainGoesOn) {
  AnalyticsManager::Configure({}, &engine.trace);
  int ran = 0;
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("banner view gone"); });
  ThreadDispatcher::Enqueue([&] { ++ran; });
  Step();
  EXPECT_EQ(ran, 1);
  auto errors = Events("analytics");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]["name"], "error");
  EXPECT_EQ(errors[0]["payload"]["source"], "Dispatcher");
  EXPECT_EQ(errors[0]["payload"]["message"], "banner view gone");
}

TEST_F(ThreadDispatcherFixture, WithLogsOnAThrowingActionIsLoggedInstead) {
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("cakery-dispatch-" + std::to_string(::getpid()));
  ASSERT_TRUE(ServiceLogger::Configure(dir));
  AnalyticsManager::Configure({}, &engine.trace);
  engine.store().SetInt("UseLogs", 1);
  ThreadDispatcher::Enqueue([] { throw std::runtime_error("banner view gone"); });
  Step();
  // Points the logger away from the directory before the log is read and the directory deleted.
  ServiceLogger::Configure({});
  std::ifstream in(dir / "service.log");
  std::stringstream text;
  text << in.rdbuf();
  std::filesystem::remove_all(dir);
  EXPECT_NE(text.str().find("Dispatcher : Message = banner view gone"), std::string::npos) << text.str();
  EXPECT_TRUE(Events("analytics").empty());
}

TEST_F(ThreadDispatcherFixture, OnlyOneDispatcherLivesAndItSurvivesSceneChanges) {
  ThreadDispatcher* first = ThreadDispatcher::instance.Get();
  ASSERT_NE(first, nullptr);
  ThreadDispatcher::Initialize(engine);
  GameObject& extra = engine.CreateObject("Another");
  extra.AddComponent<ThreadDispatcher>();
  // Two attempts at a second dispatcher precede this frame, one through Initialize and one by
  // hand. The object holding the latter is gone afterwards, so extra must not be used from here
  // on.
  Step();
  EXPECT_EQ(ThreadDispatcher::instance.Get(), first);
  EXPECT_EQ(engine.Find("Another"), nullptr);

  engine.SetSceneLoader([](const std::string& name) { return std::make_unique<Scene>(name); });
  engine.LoadScene("Next");
  Step();
  int ran = 0;
  ThreadDispatcher::Enqueue([&] { ++ran; });
  Step();
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(ThreadDispatcher::instance.Get(), first);
}

}  // namespace
}  // namespace cakery::testing
