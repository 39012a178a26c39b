#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "flow/SplashObj.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

// The caramel cake's scenes after the oven, played by the bot in the whole game: the cream, the loading screen,
// the decoration with its packing and ad break, and the next button, which starts the fourth cake.
TEST(CaramelAfterBake, TheBotCreamsAndDecoratesTheCaramelCakeAndNextStartsTheFourthCake) {
  // A returning player on the caramel cake, the third of the default order.
  testing::GameRun::Setup returning;
  returning.autoplay = true;
  returning.keys = {{"PrivacyPolicy", 1}, {"Vib", 1}, {"Sound", 1}, {"Levels", 2}, {"VisibleLevels", 3}};
  testing::GameRun game(returning);
  ASSERT_TRUE(game.RunUntilScene("Mainmenu", 10));
  game.engine().LoadScene("3.CaramelCreamCake");
  ASSERT_TRUE(game.RunUntilScene("4.CaramelDecor", 40)) << "stuck in " << game.engine().sceneName();
  ASSERT_TRUE(game.RunUntilScene("LoadingScene", 60)) << "the decoration never handed off";

  EXPECT_EQ(game.Scenes(), (std::vector<std::string>{"Splash", "Mainmenu", "3.CaramelCreamCake", "LoadingScene",
                                                     "4.CaramelDecor", "LoadingScene"}));
  std::vector<std::string> interstitials;
  for (const std::string& line : game.Events("ad")) {
    auto event = nlohmann::json::parse(line);
    if (event.value("op", "") == "show" && event.value("format", "") == "interstitial")
      interstitials.push_back(event.value("placement", ""));
  }
  EXPECT_EQ(interstitials, std::vector<std::string>{"SceneComplete"}) << "the decoration's break, and no other";
  EXPECT_EQ(game.store().GetInt("Levels"), 3);
  EXPECT_EQ(SplashObj::LoadScene, "1.Dollpondant");
  EXPECT_FLOAT_EQ(SplashObj::Cont_Pos, 1831.6f);
}

}  // namespace
}  // namespace cakery
