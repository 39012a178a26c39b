#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

struct DollCake {
  const char* name;
  int position;  // in the default level order
  const char* decorScene;
};

std::string Progression(int level, const char* what) {
  return R"({"Progression":{"Level_)" + std::to_string(level) + R"(":")" + what + R"("}})";
}

class DollCakeLine : public ::testing::TestWithParam<DollCake> {};

// A returning player whose next cake is this doll cake, played by the bot in the real binary from the menu's play
// button through the doll line to the next button, which starts the level after it.
TEST_P(DollCakeLine, TheBotPlaysTheDollCakeFromTheMenuToTheNextLevel) {
  const DollCake& cake = GetParam();
  const int level = cake.position + 1;
  std::string dataDir = testing::FreshTempDir(std::string("doll-cake-") + cake.name);
  {
    auto store = SettingsStore::Open(dataDir + "/settings.db");
    for (auto [key, value] : {std::pair{"PrivacyPolicy", 1}, {"Levels", cake.position}, {"VisibleLevels", level},
                              {"Vib", 1}, {"Sound", 1}})
      store->SetInt(key, value);
  }
  std::string trace = dataDir + "/trace.jsonl";
  auto run = testing::RunCakery(
      {"--headless", "--data-dir", dataDir, "--autoplay", "1", "--max-time", "400", "--trace", trace});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(testing::TraceScenes(trace),
            (std::vector<std::string>{"Splash", "Mainmenu", "LoadingScene", "1.Dollpondant", "LoadingScene",
                                      "BatterMake", "LoadingScene", "OvenBake", "LoadingScene", "2.DollCakeCream",
                                      "LoadingScene", "3.BlueDollDressShape", "LoadingScene", cake.decorScene}))
      << "the run ends as the next button starts the level after the doll cake";
  EXPECT_EQ(testing::TraceProgression(trace),
            (std::vector<std::string>{Progression(level, "Start"), Progression(level, "Complete"),
                                      Progression(level + 1, "Start")}));

  // The shaped dress earns an interstitial on the way to the decoration, and the finished cake its ad break.
  std::stringstream traceText;
  traceText << std::ifstream(trace).rdbuf();
  const std::string interstitial = R"("op":"show","placement":"SceneComplete","network":"mediation","format":"interstitial")";
  testing::ExpectInOrder(traceText.str(), {R"("name":"3.BlueDollDressShape")", interstitial,
                                           std::string(R"("name":")") + cake.decorScene + "\"", interstitial});

  const int lastPosition = 5;
  EXPECT_EQ(SettingsStore::Open(dataDir + "/settings.db")->GetInt("Levels"),
            cake.position < lastPosition ? cake.position + 1 : 0)
      << "the last cake of the order leads back to the first";
}

INSTANTIATE_TEST_SUITE_P(FourDolls, DollCakeLine,
                         ::testing::Values(DollCake{"BlueDollCake", 1, "6.BlueDollDecor"},
                                           DollCake{"PinkDollCake", 3, "4.PinkDollDecor"},
                                           DollCake{"YellowDollCake", 4, "5.YellowDollDecor"},
                                           DollCake{"YellowDollCake2", 5, "5.Yellow2DollDecor"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cakery
