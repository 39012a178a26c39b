/*
 * Plays the two strawberry scenes from the game's own scene files, with the bot doing the input,
 * and checks what each scene leaves behind when it asks to leave. The first two tests run in this
 * process: the fixture records the requested scene in opened without carrying it out, so play
 * stops there and the old scene's objects can still be inspected. The last two run the game binary
 * instead and search its printed trace, where the scene changes really happen.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "flavour/BlenderController.h"
#include "flavour/FlavourTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/core/UIImage.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/store/SettingsStore.h"
#include "support/RunProgram.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

const std::string kGameAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";

// Opens one of the game's own scene files and lets the bot play its autoplay steps through the input layer.
class StrawberrySceneFile : public testing::FlavourFixture {
 protected:
  StrawberrySceneFile() : FlavourFixture("Empty") {
  }

  // Hands the loaded scene straight to the engine. A request through the fixture's scene loader
  // would just add the name to opened and load nothing.
  void Open(const std::string& name) {
    engine.OpenScene(shipped.Load(name));
  }
  // Plays until the scene asks to leave, for at most the given seconds of game time.
  void PlayToHandOff(double seconds) {
    // A run that times out leaves opened empty, so the tests assert on opened before they look at
    // anything else.
    for (int i = 0; i < FramesFor(seconds) && opened.empty(); ++i) Frames(1);
  }

  testing::ShippedScenes shipped{engine};
};

TEST_F(StrawberrySceneFile, TheBotCutsEveryStrawberryAndTheSceneHandsOffToBlending) {
  // Starts as true so that the false checked below must come from the scene.
  AdTimer::ADShow = true;
  Open("1.StrawberryCut");
  PlayToHandOff(30);
  ASSERT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "2.StrawberryBlend");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_FALSE(AdTimer::ADShow);
  const std::vector<std::string> row{"Strawberry1", "Strawberry2", "Strawberry3", "Strawberry4"};
  for (const std::string& name : row) {
    SCOPED_TRACE(name);
    GameObject* s = engine.Find("CuttingTray/" + name);
    ASSERT_NE(s, nullptr) << "carried out on the tray";
    EXPECT_TRUE(s->Child("Slice")->activeSelf());
    EXPECT_FALSE(s->Child("LeftHalf")->activeSelf());
    GameObject* flung = s->Child("RightHalf");
    if (name != row.back()) {
      EXPECT_EQ(flung, nullptr) << "the flung half fell onto the boundary and was removed";
    } else if (flung) {  // cut 0.8 s before the hand-off: still on its way out
      // Measured in the tray's own space, so the result does not depend on how far the tray has
      // moved by then.
      Vec3 onTray = engine.Find("CuttingTray")->transform.InverseTransformPoint(flung->transform.position());
      EXPECT_GT(onTray.x, 4.3f) << "off the board's end";
    }
  }
}

TEST_F(StrawberrySceneFile, TheBotRainsStrawberriesBlendsThemAndTheSceneHandsOffToTheBatter) {
  Open("2.StrawberryBlend");
  PlayToHandOff(40);
  ASSERT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
  EXPECT_TRUE(AdTimer::ADShow);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  auto* controller = engine.Find("BlenderController")->GetComponent<BlenderController>().Get();
  EXPECT_FLOAT_EQ(controller->Counted(), 10);
  EXPECT_FLOAT_EQ(controller->FillBar->fillAmount, 1);
  int beside = 0;
  // Counts the strawberries whose x is kJarRight or more from zero, on either side. Added to the
  // ten the controller counted they must equal the number of children, so a strawberry that is
  // lost or counted twice fails the last check.
  for (auto& s : engine.Find("Strawberries")->children())
    if (std::abs(s->transform.position().x) >= BlenderController::kJarRight) ++beside;
  EXPECT_GT(beside, 0) << "the finger swept past the jar too";
  EXPECT_EQ(engine.Find("Strawberries")->children().size(), static_cast<size_t>(10 + beside));
}

// The game binary itself plays the first scene through the loading scene into the second.
TEST(StrawberryHeadless, TheCuttingSceneLeadsThroughTheLoadingSceneToBlending) {
  auto run = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("strawcut"), "--assets", kGameAssets,
                                 "--scene", "1.StrawberryCut", "--autoplay", "1", "--until-scene", "2.StrawberryBlend",
                                 "--max-time", "40", "--trace", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  size_t loading = run.out.find(R"("ev":"scene","name":"LoadingScene")");
  size_t blend = run.out.find(R"("ev":"scene","name":"2.StrawberryBlend")");
  EXPECT_NE(loading, std::string::npos) << run.out;
  // npos is the largest size_t, so the order check below would pass if the second scene were never
  // traced. This check rules that out.
  EXPECT_NE(blend, std::string::npos);
  EXPECT_LT(loading, blend);
}

TEST(StrawberryHeadless, TheBlendingSceneHandsOffThroughTheLoadingScene) {
  auto run = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("strawblend"), "--assets",
                                 kGameAssets, "--scene", "2.StrawberryBlend", "--autoplay", "1", "--until-scene",
                                 "LoadingScene", "--max-time", "40", "--trace", "-"});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find(R"("ev":"store","key":"firsttime","value":1)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(R"("ev":"press","path":"Blender/Base/Button")"), std::string::npos)
      << "the blender was switched on through the input layer";
}

}  // namespace
}  // namespace cakery
