#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decoration/DollDressShape.h"
#include "flow/SplashObj.h"
#include "support/GameRun.h"

namespace cakery {
namespace {

struct DollRun {
  int variant;
  const char* cream;
  const char* decoration;
};

class DollCreamAndDress : public ::testing::TestWithParam<DollRun> {};

// The doll cake after the oven, played by the bot in the whole game: the cream on the first layer, the cut, the
// loading screen, the dress rolled in the doll's own cream and the hand-off towards the doll's decoration.
TEST_P(DollCreamAndDress, TheBotCreamsCutsAndRollsTheDressAndTheGameHeadsForTheDollsDecoration) {
  testing::GameRun::Setup setup;
  setup.startScene = "2.DollCakeCream";
  setup.autoplay = true;
  setup.keys = {{"PrivacyPolicy", 1}, {"Vib", 1}, {"Sound", 1}};
  testing::GameRun game(setup);
  SplashObj::DollCake_Num = GetParam().variant;

  ASSERT_TRUE(game.RunUntilScene("3.BlueDollDressShape", 40)) << "stuck in " << game.engine().sceneName();
  EXPECT_EQ(game.Scenes(), (std::vector<std::string>{"2.DollCakeCream", "LoadingScene", "3.BlueDollDressShape"}));
  EXPECT_EQ(game.store().GetInt("firsttime"), 1);
  auto* shape = game.Find("Dress").GetComponent<DollDressShape>().Get();
  ASSERT_NE(shape, nullptr);
  EXPECT_EQ(shape->SelectedCream->name, GetParam().cream);

  ASSERT_TRUE(game.RunUntilScene("LoadingScene", 20)) << "the dress was never finished";
  EXPECT_EQ(SplashObj::LoadScene, GetParam().decoration);
  std::vector<std::string> pressed;
  for (const std::string& line : game.Events("press")) {
    for (const char* path : {"\"Knife\"", "CutKnife", "Dress/Pin"})
      if (line.find(path) != std::string::npos && (pressed.empty() || pressed.back() != path)) pressed.push_back(path);
  }
  EXPECT_EQ(pressed, (std::vector<std::string>{"\"Knife\"", "CutKnife", "Dress/Pin"}))
      << "the cream knife, then the cutting knife, then the pin, each by a finger";
}

INSTANTIATE_TEST_SUITE_P(Dolls, DollCreamAndDress,
                         ::testing::Values(DollRun{0, "PinkCream", "4.PinkDollDecor"},
                                           DollRun{1, "YellowCream", "5.YellowDollDecor"},
                                           DollRun{2, "BlueCream", "6.BlueDollDecor"},
                                           DollRun{3, "Yellow2Cream", "5.Yellow2DollDecor"}));

}  // namespace
}  // namespace cakery
