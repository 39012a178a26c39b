#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "support/GameRun.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

using nlohmann::json;

std::vector<json> Parse(const std::string& out) {
  std::vector<json> events;
  size_t start = 0;
  while (start < out.size()) {
    size_t end = out.find('\n', start);
    if (end == std::string::npos) end = out.size();
    if (end > start) events.push_back(json::parse(out.substr(start, end - start)));
    start = end + 1;
  }
  return events;
}

std::vector<std::string> Field(const std::vector<json>& events, const std::string& ev, const std::string& field) {
  std::vector<std::string> out;
  for (const json& e : events)
    if (e.value("ev", "") == ev) out.push_back(e[field].is_string() ? e[field].get<std::string>() : e[field].dump());
  return out;
}

// A player's first launch, played by the bot through the real binary: the policy panel, the splash, the menu and
// the play button, up to the loading screen of the first cake.
TEST(FirstLaunch, TheBotAcceptsThePolicyPassesTheSplashAndStartsLevelOne) {
  std::string dataDir = testing::FreshTempDir("first-launch");
  auto run = testing::RunCakery(
      {"--headless", "--data-dir", dataDir, "--autoplay", "1", "--until-scene", "LoadingScene", "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  std::vector<json> events = Parse(run.out);

  EXPECT_EQ(Field(events, "scene", "name"), (std::vector<std::string>{"Splash", "Mainmenu", "LoadingScene"}));
  std::vector<std::string> clicks = Field(events, "click", "path");
  EXPECT_EQ(clicks, (std::vector<std::string>{"PolicyPanel/Card/AcceptBtn", "Canvas/PlayBtn"}));
  std::vector<std::string> progression;
  for (const json& e : events)
    if (e.value("ev", "") == "analytics" && e.value("name", "") == "GameData") progression.push_back(e["payload"].dump());
  EXPECT_EQ(progression, (std::vector<std::string>{R"({"Progression":{"Level_1":"Start"}})"}));

  // The first-run keys, in the order the game writes them: policy, consent, remote record, progress, settings.
  std::vector<std::string> keys = Field(events, "store", "key");
  auto at = [&](const std::string& key) { return std::find(keys.begin(), keys.end(), key) - keys.begin(); };
  for (const char* key : {"firsttime", "PrivacyPolicy", "IABTCF_PurposeConsents", "RemoteValues", "VisibleLevels",
                          "Levels", "Vib", "Sound"})
    EXPECT_LT(at(key), static_cast<long>(keys.size())) << key << " is written on the first launch";
  EXPECT_LT(at("PrivacyPolicy"), at("IABTCF_PurposeConsents")) << "consent is asked after the policy is accepted";
  EXPECT_LT(at("VisibleLevels"), at("Levels"));
  EXPECT_LT(at("Levels"), at("Vib")) << "the catalogue wakes before the menu starts";
  EXPECT_LT(at("Vib"), at("Sound"));

  // The next launch remembers the answer: no panel, straight through the splash to the menu.
  auto again = testing::RunCakery(
      {"--headless", "--data-dir", dataDir, "--until-scene", "Mainmenu", "--max-time", "10", "--trace", "-"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  std::vector<json> second = Parse(again.out);
  EXPECT_TRUE(Field(second, "click", "path").empty());
  std::vector<std::string> secondKeys = Field(second, "store", "key");
  EXPECT_EQ(std::count(secondKeys.begin(), secondKeys.end(), "PrivacyPolicy"), 0);
  EXPECT_EQ(std::count(secondKeys.begin(), secondKeys.end(), "VisibleLevels"), 0) << "progress is kept";
}

}  // namespace
}  // namespace cakery
