#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/store/SettingsStore.h"
#include "support/PatchedAssets.h"
#include "support/RunProgram.h"

namespace cakery {
namespace {

// A shipped scene with a break, its ad panel taken out, and where the game must get to all the same.
struct SceneWithoutPanel {
  const char* scene;
  const char* panel;  // the object carrying the panel, as the scene names it
  const char* warnedBy;
  const char* breakTaken;          // what the ad panel logs when it takes the break
  std::vector<std::string> reach;  // the stop condition that says the scene went on
};

class MissingAdPanel : public ::testing::TestWithParam<SceneWithoutPanel> {};

TEST_P(MissingAdPanel, TheSceneWarnsAndGoesOnWithoutItsAdBreak) {
  const SceneWithoutPanel& c = GetParam();
  testing::PatchedAssets assets;
  nlohmann::json scene = testing::PatchedAssets::ShippedScene(c.scene);
  ASSERT_TRUE(testing::PatchedAssets::DropObject(scene, c.panel)) << "the shipped scene has no " << c.panel;
  assets.WriteScene(c.scene, scene);

  std::string dataDir = testing::FreshTempDir("nopanel");
  SettingsStore::Open(dataDir + "/settings.db")->SetInt("UseLogs", 1);  // the game's warnings on standard error
  std::vector<std::string> args{"--headless", "--data-dir", dataDir,      "--assets", assets.dir().string(),
                                "--scene",    c.scene,      "--autoplay", "1",        "--max-time",
                                "60",         "--trace",    "-"};
  args.insert(args.end(), c.reach.begin(), c.reach.end());
  testing::ProgramResult run = testing::RunCakery(args);
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.err.find(std::string(c.warnedBy) + ": no ad panel"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find(c.breakTaken), std::string::npos) << "no panel took a break";
}

INSTANTIATE_TEST_SUITE_P(
    ShippedScenes, MissingAdPanel,
    ::testing::Values(
        SceneWithoutPanel{"OvenBake", "AdSplash", "OvenBake", "Ad Showed Oven", {"--until-scene", "LoadingScene"}},
        SceneWithoutPanel{
            "BatterMake", "Canvas/AdPanel", "MixerWiskController", "Ad Showed Wisking", {"--until-scene", "OvenBake"}},
        SceneWithoutPanel{"4.CreamDecor", "AdSplash", "StrawDecor", "Ad Showed StrawDecor", {}},
        SceneWithoutPanel{"4.CaramelDecor", "AdSplash", "CaramelDecor", "Ad Showed CaramelDecor", {}}),
    [](const ::testing::TestParamInfo<SceneWithoutPanel>& info) {
      std::string name = info.param.scene;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

}  // namespace
}  // namespace cakery
