#include "app/Session.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "monetization/ThreadDispatcher.h"
#include "platform/core/Log.h"
#include "platform/services/BackgroundWork.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

// A cake line whose scene is not there yet opens the menu instead of ending the game.
TEST(Session, AMissingSceneIsReportedAndTheMenuOpensInstead) {
  testing::GameRun game("Selection");
  game.Frames(2);
  int errors = Log::ErrorCount();
  game.engine().LoadScene("9.NoSuchCake");
  game.Frames(2);
  EXPECT_EQ(game.engine().sceneName(), "Mainmenu");
  EXPECT_EQ(Log::ErrorCount(), errors + 1);
}

// A result a worker thread hands back to the main thread lands in the frame that handed the work over, however
// slow the thread is: a seeded run's trace must not depend on how busy the machine is.
TEST(Session, WorkHandedOverBeforeTheDispatchIsBackInTheSameFrame) {
  testing::GameRun game("Selection");
  game.Frames(2);
  int frame = 0, postedIn = -1, landedIn = -1;
  std::thread worker;
  game.engine().AddHook(Engine::Phase::Physics, [&] {
    ++frame;
    if (frame != 3) return;
    postedIn = frame;
    worker = std::thread(BackgroundWork::Track([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
      ThreadDispatcher::Enqueue([&] { landedIn = frame; });
    }));
  });
  game.Frames(6);
  worker.join();
  EXPECT_EQ(postedIn, 3);
  EXPECT_EQ(landedIn, postedIn);
}

}  // namespace
}  // namespace cakery
