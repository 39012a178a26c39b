#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "baking/MixerWiskController.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/animation/FrameAnimator.h"
#include "platform/core/Collider2D.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/store/SettingsStore.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

constexpr double kMaxSeconds = 60;

// One thing the scene must reach, and when it first did.
struct Milestone {
  Milestone(std::string what, std::function<bool()> test) : name(std::move(what)), reached(std::move(test)) {}
  std::string name;
  std::function<bool()> reached;
  std::optional<double> at;
};

// The shipped batter scene and loading scene played by the autoplay bot, with a live ad service for the whisking
// break; the oven is an empty scene, so the run ends at the batter scene's hand-off.
class BatterMakeSceneTest : public testing::LiveAdsFixture {
 protected:
  BatterMakeSceneTest() {
    engine.SetSceneLoader([this](const std::string& name) -> std::unique_ptr<Scene> {
      if (name == "OvenBake") return std::make_unique<Scene>(name);
      std::unique_ptr<Scene> scene = shipped_.Load(name);
      if (name == "BatterMake") ChooseTool(*scene);
      return scene;
    });
    engine.onSceneStarted.push_back([this](const std::string& name) { scenes.push_back(name); });
  }

  // The scene's own steps pick the mixer; the whisk case swaps the button and the held tool.
  void ChooseTool(Scene& scene) {
    if (tool == "Mixer") return;
    for (nlohmann::json& step : scene.autoplay)
      for (auto& [action, value] : step.items()) {
        if (value == "@Canvas/ToolButtons/MixerBtn") value = "@Canvas/ToolButtons/WiskBtn";
        if (value == "@MakeProcess/WhiskStep/Mixer") value = "@MakeProcess/WhiskStep/Wisk";
      }
  }

  GameObject* Find(const char* path) { return engine.sceneName() == "BatterMake" ? engine.Find(path) : nullptr; }
  bool Active(const char* path) {
    GameObject* o = Find(path);
    return o && o->activeSelf();
  }
  float ScaleY(const char* path) {
    GameObject* o = Find(path);
    return o ? o->transform.localScale.y : 0;
  }

  // Plays until the oven opens, noting the first frame each milestone holds and what else was seen on the way.
  void PlayToTheOven(std::vector<Milestone>& milestones) {
    engine.LoadScene("BatterMake");
    for (int frame = 0; frame < kMaxSeconds * 60 && (scenes.empty() || scenes.back() != "OvenBake"); ++frame) {
      LiveFrames(1);
      for (Milestone& m : milestones)
        if (!m.at && m.reached()) m.at = engine.time.time;
      mixerLightSeen = mixerLightSeen || Active("MakeProcess/WhiskStep/Mixer/GreenLight");
      if (MixerWiskController* wisk = MixerWiskController::instance.Get()) chosen = wisk->ChosenTool();
    }
  }

  std::vector<Milestone> BatterMilestones() {
    return {
        {"the egg breaks into the bowl",
         [this] { return Active("MakeProcess/EggStep/EggAnim") && !Active("MakeProcess/EggStep/Egg"); }},
        {"the egg step wakes the sugar step", [this] { return Active("MakeProcess/SugarStep"); }},
        {"the sugar heap is full", [this] { return ScaleY("Bowl/SugarHeap") >= 1 - 1e-4f; }},
        {"the sugar step wakes the flour step", [this] { return Active("MakeProcess/FlourStep"); }},
        {"the bowl is full of flour", [this] { return ScaleY("Bowl/FlourHeap") >= 0.6f; }},
        {"the flour step wakes the whisking and its tool buttons, and hides its bar",
         [this] {
           return Active("MakeProcess/WhiskStep") && Active("Canvas/ToolButtons") && !Active("Canvas/FlourBar");
         }},
        {"a tool is chosen", [this] { return Active("MakeProcess/WhiskStep") && !Active("Canvas/ToolButtons"); }},
        {"the batter shows its finished frame",
         [this] {
           GameObject* batter = Find("Bowl/Batter");
           return batter && batter->GetComponent<FrameAnimator>()->CurrentFrameName() == "17";
         }},
        {"the whisking ad break shows its panel", [this] { return Active("Canvas/AdPanel"); }},
        {"the whisking wakes the pour and hides the earlier steps",
         [this] { return Active("PourStep") && !Active("MakeProcess"); }},
        {"the bowl takes the pouring tap",
         [this] {
           GameObject* bowl = Find("Bowl");
           return bowl && bowl->GetComponent<BoxCollider2D>()->enabled();
         }},
        {"the mold is filled", [this] { return ScaleY("PourStep/Mold/MoldBatter") >= 1.1f - 1e-4f; }},
        {"the loading scene opens", [this] { return engine.sceneName() == "LoadingScene"; }},
    };
  }

  testing::ShippedScenes shipped_{engine};
  std::string tool = "Mixer";
  std::vector<std::string> scenes;
  bool mixerLightSeen = false;
  std::string chosen;
};

class BatterMakeToolTest : public BatterMakeSceneTest, public ::testing::WithParamInterface<const char*> {};

// Every step completes in the order the scene chains them, whichever tool the player picks, and the pour hands
// the game to the oven through the loading scene with no interstitial due.
TEST_P(BatterMakeToolTest, AutoplayCompletesEveryStepAndHandsOffToTheOven) {
  tool = GetParam();
  StartAds();
  engine.store().SetInt("firsttime", 0);
  std::vector<Milestone> milestones = BatterMilestones();

  PlayToTheOven(milestones);

  std::optional<double> previous;
  for (const Milestone& m : milestones) {
    ASSERT_TRUE(m.at.has_value()) << "never reached: " << m.name;
    if (previous) {
      EXPECT_GE(*m.at, *previous) << m.name << " came before the milestone listed above it";
    }
    previous = m.at;
  }
  EXPECT_EQ(scenes, (std::vector<std::string>{"BatterMake", "LoadingScene", "OvenBake"}));
  EXPECT_EQ(chosen, tool);
  EXPECT_EQ(mixerLightSeen, tool == std::string("Mixer")) << "only the mixer lights up";
  EXPECT_EQ(SplashObj::LoadScene, "OvenBake");
  EXPECT_FALSE(AdTimer::ADShow) << "the pour clears the interstitial the whisking break asked for";
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_FALSE(MixerWiskController::AfterWisk) << "the ad panel took the whisking break";

  std::vector<std::string> placements;
  for (const nlohmann::json& e : AdEvents("show")) placements.push_back(e.value("placement", ""));
  EXPECT_EQ(placements, (std::vector<std::string>{"AfterWisking"}));
}

INSTANTIATE_TEST_SUITE_P(Tools, BatterMakeToolTest, ::testing::Values("Mixer", "Wisk"));

// Only the egg step is awake when the scene opens; every later step, its bar, its buttons and every hint wait.
TEST_F(BatterMakeSceneTest, OnlyTheEggStepIsAwakeAtTheStart) {
  engine.LoadScene("BatterMake");
  Frames(2);
  ASSERT_EQ(engine.sceneName(), "BatterMake");
  EXPECT_TRUE(Active("MakeProcess/EggStep"));
  for (const char* path : {"MakeProcess/SugarStep", "MakeProcess/FlourStep", "MakeProcess/WhiskStep", "PourStep",
                           "Canvas/FlourBar", "Canvas/WhiskBar", "Canvas/ToolButtons", "Canvas/AdPanel",
                           "MakeProcess/EggStep/EggAnim", "MakeProcess/EggStep/Egg/EggIndi"}) {
    SCOPED_TRACE(path);
    ASSERT_NE(Find(path), nullptr);
    EXPECT_FALSE(Active(path));
  }
  EXPECT_TRUE(Find("Bowl")->GetComponent<BoxCollider2D>() && !Find("Bowl")->GetComponent<BoxCollider2D>()->enabled())
      << "the bowl takes no tap before the pour";
}

}  // namespace
}  // namespace cakery
