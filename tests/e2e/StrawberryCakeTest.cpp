#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

// The progression events of the analytics log, in order.
std::vector<std::string> ProgressionEvents(const std::string& dataDir) {
  std::ifstream in(dataDir + "/analytics.jsonl");
  std::vector<std::string> events;
  for (std::string line; std::getline(in, line);) {
    auto event = nlohmann::json::parse(line, nullptr, false);
    if (event.is_object() && event.value("name", "") == "GameData") events.push_back(event["payload"].dump());
  }
  return events;
}

// A new player's whole first cake, played by the bot in the real binary: policy, splash, menu, the strawberry line
// (cutting, blending, batter, oven, cream, decoration) and the next button, which starts level 2.
TEST(StrawberryCake, TheBotPlaysTheFirstCakeFromTheMenuToTheNextLevel) {
  std::string dataDir = testing::FreshTempDir("strawberry-cake");
  auto run = testing::RunCakery({"--headless", "--data-dir", dataDir, "--autoplay", "1", "--max-time", "400",
                                 "--trace", dataDir + "/trace.jsonl"});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(testing::TraceScenes(dataDir + "/trace.jsonl"), (std::vector<std::string>{"Splash", "Mainmenu", "LoadingScene", "1.StrawberryCut",
                                              "LoadingScene", "2.StrawberryBlend", "LoadingScene", "BatterMake",
                                              "LoadingScene", "OvenBake", "LoadingScene", "3.StrawberryCream",
                                              "LoadingScene", "4.CreamDecor"}))
      << "the run ends as the next button starts level 2";

  auto store = SettingsStore::Open(dataDir + "/settings.db");
  EXPECT_EQ(store->GetInt("Levels"), 1);
  EXPECT_EQ(store->GetInt("VisibleLevels"), 2);
  EXPECT_EQ(store->GetInt("BlueDollCake"), 1);
  EXPECT_EQ(ProgressionEvents(dataDir),
            (std::vector<std::string>{R"({"Progression":{"Level_1":"Start"}})", R"({"Progression":{"Level_1":"Complete"}})",
                                      R"({"Progression":{"Level_2":"Start"}})"}));
}

// The whole first cake, twice with the same seed: the two traces match line for line.
TEST(StrawberryCake, ASeededPlayThroughRepeatsFrameForFrame) {
  std::vector<std::string> traces;
  for (int run = 0; run < 2; ++run) {
    auto result = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("strawberry-repeat"),
                                      "--autoplay", "1", "--seed", "11", "--trace", "-"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    traces.push_back(result.out);
  }
  EXPECT_GT(traces[0].size(), 10000u);
  EXPECT_EQ(traces[0], traces[1]);
}

}  // namespace
}  // namespace cakery
