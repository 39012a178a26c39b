/*
 * Runs the built game once as a separate process with the bot at the controls, then judges the run
 * by its exit code and the trace it wrote. Three readings of that one trace follow: which scenes
 * were seen at all, in what order the decorating scenes came, and which level starts and completes
 * were recorded.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/RunProgram.h"

namespace cakery {
namespace {

// A new player's first seven cakes, played by the bot in the real binary: the six cakes of the level order and the
// strawberry cake again, ending as the seventh cake's next button starts the eighth level.
TEST(WholeGame, TheBotPlaysEverySixCakesInTheLevelOrderAndTheFirstAgain) {
  std::string dataDir = testing::FreshTempDir("whole-game");
  std::string trace = dataDir + "/trace.jsonl";
  auto run = testing::RunCakery(
      {"--headless", "--data-dir", dataDir, "--autoplay", "7", "--max-time", "2400", "--trace", trace});
  // A failed run leaves no trace worth reading, so the test stops here and prints the program's
  // error output.
  ASSERT_EQ(run.exitCode, 0) << run.err;

  const std::vector<std::string> scenes = testing::TraceScenes(trace);
  // The set drops order and repeats, so this check covers only which scenes appeared; the order is
  // checked below.
  const std::set<std::string> seen(scenes.begin(), scenes.end());
  EXPECT_EQ(seen, (std::set<std::string>{"Splash", "Mainmenu", "LoadingScene", "1.StrawberryCut",
                                         "2.StrawberryBlend", "3.StrawberryCream", "4.CreamDecor", "BatterMake",
                                         "OvenBake", "1.CaramelMaking", "2.CaramelCone", "3.CaramelCreamCake",
                                         "4.CaramelDecor", "1.Dollpondant", "2.DollCakeCream",
                                         "3.BlueDollDressShape", "4.PinkDollDecor", "5.YellowDollDecor",
                                         "6.BlueDollDecor", "5.Yellow2DollDecor"}))
      << "every scene of the game but the cake selection";

  // Each cake passes through one scene with "Decor" in its name, so filtering on that word leaves
  // one entry per cake in playing order.
  std::vector<std::string> endings;
  std::copy_if(scenes.begin(), scenes.end(), std::back_inserter(endings),
               [](const std::string& s) { return s.find("Decor") != std::string::npos; });
  EXPECT_EQ(endings, (std::vector<std::string>{"4.CreamDecor", "6.BlueDollDecor", "4.CaramelDecor", "4.PinkDollDecor",
                                               "5.YellowDollDecor", "5.Yellow2DollDecor", "4.CreamDecor"}))
      << "the cakes come in the level order, then the first again";

  std::vector<std::string> progression = testing::TraceProgression(trace);
  ASSERT_FALSE(progression.empty());
  // Seven levels give 7 x 2 = 14 entries, and the start of level 8 makes 15.
  EXPECT_EQ(progression.size(), 15u) << "seven starts and completes, and the eighth start";
  EXPECT_EQ(progression.back(), R"({"Progression":{"Level_8":"Start"}})");
}

}  // namespace
}  // namespace cakery
