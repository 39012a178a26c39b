/*
 * Lets the autoplay bot decorate and pack the first cake, then checks the dressed cake, the saved
 * progress and the hand-off to the second cake, once inside the test's own engine and once as a
 * separate headless program. The fixture opens the scene on an unseeded store, and its waits pass
 * the scene's completion check to the base fixture. The first test waits twice: up to the end
 * buttons, to inspect the cake, and then up to the hand-off, to inspect progress and destination.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "decoration/DecorTestSupport.h"
#include "decoration/Packing_Controller.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "support/RunProgram.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

const std::string kCreamDecorAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";
constexpr const char* kCreamDecorScene = "4.CreamDecor";

// The shipped decoration scene played by the autoplay bot through the input layer, from a first run's progress;
// every other scene it asks for opens as an empty stand-in.
class CreamDecorScene : public testing::DecorFixture {
 protected:
  CreamDecorScene() {
    shipped_.OpenAlone(kCreamDecorScene, opened);
    Frames(1);
  }

  // Plays until done() or the time runs out; true when done.
  template <class F>
  bool PlayUntil(F done, double limitSeconds) {
    return DecorFixture::PlayUntil(done, limitSeconds, StrawDecor::IsComplete);
  }
  // Counts direct children only, by their own active flag, so a hidden parent does not lower the
  // number.
  int ActiveChildren(const std::string& path, const std::string& prefix) {
    int n = 0;
    for (const auto& child : Find(path).children())
      if (child->name.rfind(prefix, 0) == 0 && child->activeSelf()) ++n;
    return n;
  }

  testing::ShippedScenes shipped_{engine};
};

TEST_F(CreamDecorScene, TheBotDecoratesAndPacksTheCakeAndNextStartsTheBlueDollCake) {
  ASSERT_EQ(engine.sceneName(), kCreamDecorScene);
  // The reference is used only until the button shows, while this scene is still open. Asking for
  // activeInHierarchy means that a hidden parent also counts as not shown.
  GameObject& nextButton = Find("Canvas/NextBtn");
  ASSERT_TRUE(PlayUntil([&] { return nextButton.activeInHierarchy(); }, 40)) << "the end buttons never came";

  EXPECT_GE(ActiveChildren("Stage/Plate/Cake", "Cream_"), 1) << "a cream was piped";
  EXPECT_GE(ActiveChildren("Stage/Plate/Cake", "Topping_"), 1) << "a topping was dropped";
  // Sprinkles are judged by opacity, not by being active: one at full alpha is enough.
  bool sprinkled = false;
  for (const auto& s : Find("Stage/Plate/Cake/SprinklesOnCake").children())
    sprinkled = sprinkled || s->GetComponent<SpriteRenderer>()->color.a == 1;
  EXPECT_TRUE(sprinkled) << "sprinkles settled on the cake";
  for (const auto& child : Find("Stage/Plate/Cake").children()) {
    // The cake's creams, toppings and sprinkles are children of the same object, so everything not
    // named as a dollop is passed over before the scale check.
    if (child->name.rfind("Dollop", 0) != 0) continue;
    EXPECT_FLOAT_EQ(child->transform.localScale.x, 1.25f) << child->name;
  }
  for (const char* part : {"Stage/Box/BoxFront", "Stage/Box/BoxTray", "Stage/Box/Ribbon", "Stage/Box/Card"})
    EXPECT_TRUE(Find(part).activeSelf()) << part << " was chosen";
  EXPECT_TRUE(sawAdBreak) << "the completion stopped for its ad break";
  EXPECT_FALSE(Find("AdSplash").activeSelf());
  EXPECT_FALSE(Find("Canvas/HomeBtn").activeSelf());
  EXPECT_TRUE(Find("Canvas/RetryBtn").activeSelf());

  ASSERT_TRUE(PlayUntil([&] { return HandedOff(); }, 5)) << "next never handed off";

  SettingsStore& store = engine.store();
  // With nothing stored beforehand, Levels goes from 0 to 1 and VisibleLevels to 2. The events
  // count from one, so the same step reads as Level_1 complete and Level_2 start.
  EXPECT_EQ(store.GetInt("Levels"), 1);
  EXPECT_EQ(store.GetInt("VisibleLevels"), 2);
  EXPECT_EQ(store.GetInt("BlueDollCake"), 1);
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_1", "Complete"}}}},
                                                     {{"Progression", {{"Level_2", "Start"}}}}}));
  EXPECT_EQ(opened, (std::vector<std::string>{kCreamDecorScene, "LoadingScene"}));
  EXPECT_EQ(SplashObj::LoadScene, "1.Dollpondant");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "2.DollCakeCream");
  // The pink and the blue doll cake share their first scene, so this number tells them apart: 2
  // here, 0 when the caramel cake leads to the pink one.
  EXPECT_EQ(SplashObj::DollCake_Num, 2);
  EXPECT_FALSE(AdTimer::ADShow);
  for (const nlohmann::json& press : Events("press"))
    EXPECT_EQ(press.value("path", "").rfind("Canvas/", 0), 0u) << "the bot only presses buttons: " << press.dump();
}

TEST(CreamDecorRun, TheGamePlaysTheDecorationHeadlessToTheNextLevelsStart) {
  auto run = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("decor"), "--assets", kCreamDecorAssets,
                                 "--scene", kCreamDecorScene, "--autoplay", "1", "--max-time", "60", "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Completion is reported before the new progress is stored, and the next level's start only
  // after it, with the blue doll cake's key written in between.
  const std::vector<std::string> inOrder{
      R"("ev":"click","path":"Canvas/NextBtn")",
      R"("payload":{"Progression":{"Level_1":"Complete"}})",
      R"("key":"VisibleLevels","value":2)",
      R"("key":"Levels","value":1)",
      R"("key":"BlueDollCake","value":1)",
      R"("payload":{"Progression":{"Level_2":"Start"}})",
      R"("ev":"exit","code":0)",
  };
  testing::ExpectInOrder(run.out, inOrder);
}

}  // namespace
}  // namespace cakery
