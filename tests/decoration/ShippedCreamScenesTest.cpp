/*
 * Plays the shipped cream scenes from start to hand-off at two levels, once for each cake in the
 * table. The first suite runs the scene inside the test's own engine, steps it frame by frame and
 * watches the knife, the mask and the stored values. The second launches the whole program
 * headless and judges it by its exit code and the trace it prints. In both the autoplay bot does
 * the painting, so the tests only wait and observe.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "decoration/CreamTestSupport.h"
#include "decoration/DrawHandler.h"
#include "flow/SplashObj.h"
#include "support/RunProgram.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

const std::string kAssets = std::string(CAKERY_TEST_DATA) + "/../../assets";

// A cake's cream scene and the decoration scene it hands the creamed cake to.
struct CreamScene {
  const char* scene;
  const char* decoration;
};
const CreamScene kCreamScenes[] = {{"3.StrawberryCream", "4.CreamDecor"}, {"3.CaramelCreamCake", "4.CaramelDecor"}};

std::string CreamSceneName(const ::testing::TestParamInfo<CreamScene>& info) {
  std::string name = info.param.scene;
  // Test names may hold only letters, digits and underscores, so "3.StrawberryCream" becomes
  // "3_StrawberryCream". The cast is needed because isalnum is undefined for negative char values.
  for (char& ch : name)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return name;
}

// The shipped cream scene played by the autoplay bot through the input layer; every other scene it asks for opens
// as an empty stand-in.
class ShippedCreamScene : public testing::CreamFixture, public ::testing::WithParamInterface<CreamScene> {
 protected:
  ShippedCreamScene() {
    shipped_.OpenAlone(GetParam().scene, opened);
    Frames(1);
  }
  // The first entry is the cream scene itself, so a second one means it has asked for another
  // scene.
  bool HandedOff() const { return opened.size() > 1; }

  testing::ShippedScenes shipped_{engine};
};

TEST_P(ShippedCreamScene, TheBotSpreadsTheCreamWithTheKnifeAndTheSceneHandsOffToTheDecoration) {
  const std::string kScene = GetParam().scene;
  ASSERT_EQ(engine.sceneName(), kScene);
  auto* cream = engine.Find("Plate/Cream");
  ASSERT_NE(cream, nullptr);
  DrawHandler* handler = cream->GetComponent<DrawHandler>().Get();
  EraseMaskSurface* mask = cream->GetComponent<EraseMaskSurface>().Get();
  ASSERT_TRUE(handler && mask);

  // Starts far to the right of the cake, so the first knife position seen replaces it.
  float leftmostKnife = 100;
  float lowestFraction = 1;
  // 1800 frames, shared by both loops below: a slow painting leaves fewer frames for the hand-off,
  // and a stuck scene fails instead of hanging.
  const int kFrameLimit = 60 * 30;
  int frame = 0;
  while (!handler->Done() && frame++ < kFrameLimit) {
    Frames(1);
    if (GameObject* knife = engine.Find("Knife"))
      leftmostKnife = std::min(leftmostKnife, knife->transform.position().x);
    // Samples only between preparation and completion. Before it the untouched surface reads 0,
    // and completion fills it to 0 at once; either would satisfy the check below without a stroke.
    if (handler->Prepared() && !handler->Done()) lowestFraction = std::min(lowestFraction, mask->ErasedFraction());
  }
  ASSERT_TRUE(handler->Done()) << "the cream was never completed";
  EXPECT_LT(leftmostKnife, -2) << "the knife itself went over the cake";
  EXPECT_LT(lowestFraction, 0.35f) << "the strokes painted most of the cream before it filled in";
  EXPECT_EQ(mask->ErasedFraction(), 0.0f);
  EXPECT_FALSE(Events("press").empty());
  for (const nlohmann::json& press : Events("press")) EXPECT_EQ(press.value("path", ""), "Knife") << press.dump();

  while (!HandedOff() && frame++ < kFrameLimit) Frames(1);
  ASSERT_TRUE(HandedOff());
  EXPECT_EQ(opened, (std::vector<std::string>{kScene, "LoadingScene"}));
  EXPECT_EQ(SplashObj::LoadScene, GetParam().decoration);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_EQ(Events("haptics").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cakes, ShippedCreamScene, ::testing::ValuesIn(kCreamScenes), CreamSceneName);

class CreamSceneRun : public ::testing::TestWithParam<CreamScene> {};

TEST_P(CreamSceneRun, TheGamePlaysTheCreamSceneHeadlessToTheLoadingScene) {
  auto run = testing::RunCakery({"--headless", "--data-dir", testing::FreshTempDir("cream"), "--assets", kAssets,
                                 "--scene", GetParam().scene, "--autoplay", "1", "--until-scene", "LoadingScene", "--max-time",
                                 "30", "--trace", "-"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The trace is written in order, so comparing the positions of two matches in the text compares
  // the times of the two events.
  size_t stored = run.out.find(R"("ev":"store","key":"firsttime","value":1)");
  size_t loading = run.out.find(R"("ev":"scene","name":"LoadingScene")");
  ASSERT_NE(stored, std::string::npos) << run.out;
  ASSERT_NE(loading, std::string::npos);
  EXPECT_LT(stored, loading) << "marked before the loading scene opens";
  EXPECT_NE(run.out.find(R"("ev":"press","path":"Knife")"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Cakes, CreamSceneRun, ::testing::ValuesIn(kCreamScenes), CreamSceneName);

}  // namespace
}  // namespace cakery
