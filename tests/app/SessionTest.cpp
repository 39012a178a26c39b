#include "app/Session.h"

#include <gtest/gtest.h>

#include "platform/core/Log.h"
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

}  // namespace
}  // namespace cakery
