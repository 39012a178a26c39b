/*
 * Seeds a settings database, runs the game as a separate headless process on the same folder, then
 * judges the run by what it leaves behind. The exit code is checked first, the trace file then
 * supplies scenes, ad breaks and progression events, and the reopened database shows the saved
 * progress.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

// A returning player whose next cake is the caramel cake (the third level), played by the bot in the real binary
// from the menu's play button through the caramel line to the next button, which starts level 4.
TEST(CaramelCake, TheBotPlaysTheThirdCakeFromTheMenuToTheNextLevel) {
  std::string dataDir = testing::FreshTempDir("caramel-cake");
  {
    // The inner block lets go of this handle before the game process opens the same file.
    auto store = SettingsStore::Open(dataDir + "/settings.db");
    // Levels is a zero-based position and VisibleLevels runs one ahead of it, so the third cake is
    // 2 and 3.
    for (auto [key, value] : {std::pair{"PrivacyPolicy", 1}, {"Levels", 2}, {"VisibleLevels", 3}, {"Vib", 1}})
      store->SetInt(key, value);
  }
  std::string trace = dataDir + "/trace.jsonl";
  auto run = testing::RunCakery(
      {"--headless", "--data-dir", dataDir, "--autoplay", "1", "--max-time", "400", "--trace", trace});
  ASSERT_EQ(run.exitCode, 0) << run.err;

  EXPECT_EQ(testing::TraceScenes(trace), (std::vector<std::string>{"Splash", "Mainmenu", "LoadingScene", "1.CaramelMaking",
                                              "LoadingScene", "2.CaramelCone", "LoadingScene", "BatterMake",
                                              "LoadingScene", "OvenBake", "LoadingScene", "3.CaramelCreamCake",
                                              "LoadingScene", "4.CaramelDecor"}))
      << "the run ends as the next button starts level 4";

  std::vector<std::string> breaks;
  for (const auto& event : testing::TraceEvents(trace, "ad"))
    if (event.value("op", "") == "show" && event.value("format", "") == "interstitial")
      breaks.push_back(event.value("placement", ""));
  EXPECT_EQ(testing::TraceProgression(trace), (std::vector<std::string>{R"({"Progression":{"Level_3":"Start"}})",
                                                   R"({"Progression":{"Level_3":"Complete"}})",
                                                   R"({"Progression":{"Level_4":"Start"}})"}));
  // Searching the list, not comparing it whole, leaves the order of the breaks and any further
  // ones unchecked.
  EXPECT_NE(std::find(breaks.begin(), breaks.end(), "AfterWisking"), breaks.end());
  EXPECT_NE(std::find(breaks.begin(), breaks.end(), "SceneComplete"), breaks.end());
  // Finishing the cake moves the position from 2 to 3, which matches the Level_4 start above.
  EXPECT_EQ(SettingsStore::Open(dataDir + "/settings.db")->GetInt("Levels"), 3);
}

}  // namespace
}  // namespace cakery
