#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "flow/LevelMenager.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

// The two scenes every cake passes through, played by the bot: the batter's five steps, then the oven, then the
// after-bake scene of the level, each hand-off through the loading screen, with the whisking and oven ad breaks.
TEST(Baking, TheBotMakesTheBatterBakesItAndReachesTheAfterBakeScene) {
  // A returning player: the policy was accepted, so the splash starts the ad service and opens the menu.
  testing::GameRun::Setup returning;
  returning.autoplay = true;
  returning.keys = {{"PrivacyPolicy", 1}, {"Vib", 1}, {"Sound", 1}};
  testing::GameRun game(returning);
  ASSERT_TRUE(game.RunUntilScene("Mainmenu", 10));
  LevelMenager::AfterBakeScene = "Selection";
  game.engine().LoadScene("BatterMake");
  ASSERT_TRUE(game.RunUntilScene("Selection", 120)) << "stuck in " << game.engine().sceneName();

  EXPECT_EQ(game.Scenes(), (std::vector<std::string>{"Splash", "Mainmenu", "BatterMake", "LoadingScene", "OvenBake",
                                                     "LoadingScene", "Selection"}));
  std::vector<std::string> breaks;
  for (const std::string& line : game.Events("ad")) {
    auto event = nlohmann::json::parse(line);
    if (event.value("op", "") == "show" && event.value("format", "") == "interstitial")
      breaks.push_back(event.value("placement", ""));
  }
  EXPECT_EQ(breaks, (std::vector<std::string>{"AfterWisking", "OvenScene"}));
  EXPECT_EQ(game.store().GetInt("firsttime"), 1) << "the oven's hand-off is marked";
}

}  // namespace
}  // namespace cakery
