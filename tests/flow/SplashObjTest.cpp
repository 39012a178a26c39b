/*
 * Checks the launch splash and the static handoff between scenes. The splash tests assemble one
 * object through Build and run frames until a scene name appears in opened, while the handoff test
 * brings its own Engine with a recording loader. Launch state lives in statics and in the store,
 * so tests plant stale values first to prove that they get replaced.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flow/FlowTestSupport.h"
#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "platform/core/GameObject.h"
#include "platform/core/UIImage.h"

namespace cakery::testing {
namespace {

class Splash : public FlowFixture {
 protected:
  void Build() {
    GameObject& root = engine.CreateObject("Splash");
    // The object stays inactive until FillBar is set, because the script does its launch work on
    // activation: callers check the results right after Build, without running a frame.
    root.SetActive(false);
    bar = &root.AddComponent<UIImage>();
    bar->fillAmount = 0.1f;
    root.AddComponent<SplashObj>().FillBar = bar;
    root.SetActive(true);
  }
  UIImage* bar = nullptr;
};

struct MemoryCase {
  int memoryMb;
  int frameRate;
};

class SplashFrameRate : public Splash, public ::testing::WithParamInterface<MemoryCase> {};

TEST_P(SplashFrameRate, LowMemoryDevicesRunAtThirtyFramesPerSecond) {
  engine.device.memoryMb = GetParam().memoryMb;
  // Zero is neither expected result, so a 30 or 60 read afterwards was set by the splash.
  engine.time.targetFrameRate = 0;
  Build();
  EXPECT_EQ(engine.time.targetFrameRate, GetParam().frameRate);
}

// 3000 and 3001 pin the boundary: 3000 MB still counts as low memory and gets 30, one more
// megabyte gets 60.
INSTANTIATE_TEST_SUITE_P(Memory, SplashFrameRate,
                         ::testing::Values(MemoryCase{3000, 30}, MemoryCase{3001, 60}, MemoryCase{1024, 30},
                                           MemoryCase{8192, 60}));

TEST_F(Splash, ResetsTheLaunchStateFillsTheBarAndOpensTheMainMenuAfterFourSeconds) {
  StartAds();
  SplashObj::Cont_Pos = 423.83f;
  engine.store().SetInt(SceneHandoff::kFirstTimeKey, 1);
  // Taken before Build so the loop can stop two frames short of four seconds; the three frames
  // after it cross the mark.
  double start = engine.time.time;
  Build();
  EXPECT_EQ(SplashObj::Cont_Pos, 0);
  EXPECT_EQ(engine.store().GetInt(SceneHandoff::kFirstTimeKey, -1), 0);
  EXPECT_FALSE(AdsManager::Instance->BannerStatus);

  while (opened.empty() && engine.time.time - start < 4 - 2 * kDt) LiveFrames(1);
  EXPECT_TRUE(opened.empty()) << "left the splash early";
  EXPECT_GT(bar->fillAmount, 0.9f);
  LiveFrames(3);
  EXPECT_EQ(opened, std::vector<std::string>{"Mainmenu"}) << "straight to the menu, not through the loading scene";
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_TRUE(AdsManager::Instance->BannerStatus) << "the banner is asked for on the way out";
}

TEST_F(Splash, WithoutTheAdServiceStillOpensTheMainMenu) {
  Build();
  // 242 frames are just over four seconds. StartAds was not called, so the splash must cope
  // without the service.
  Frames(4 * 60 + 2);
  EXPECT_EQ(opened, std::vector<std::string>{"Mainmenu"});
}

TEST(SceneHandoffTest, MarkedHandoffAloneRecordsAFinishedMiniGame) {
  for (bool marked : {false, true}) {
    SCOPED_TRACE(marked ? "marked" : "plain");
    Engine engine;
    std::vector<std::string> opened;
    engine.SetSceneLoader([&](const std::string& name) {
      opened.push_back(name);
      return std::unique_ptr<Scene>();
    });
    engine.OpenScene(std::make_unique<Scene>("2.StrawberryBlend"));
    Script& from = engine.CreateObject("Exit").AddComponent<Script>();
    // Starting from 0 means that a 1 found later can only come from the marked handoff.
    engine.store().SetInt(SceneHandoff::kFirstTimeKey, 0);
    if (marked)
      SceneHandoff::OpenMarked(from, "BatterMake");
    else
      SceneHandoff::Open(from, "BatterMake");
    engine.Step(1.0 / 60);
    // The destination is parked in a static while the scene actually opened is the loading scene.
    EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
    EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
    EXPECT_EQ(engine.store().GetInt(SceneHandoff::kFirstTimeKey), marked ? 1 : 0);
  }
  // Statics outlive the local engines, so they are cleared here for the tests that run afterwards.
  ResetGameStatics();
}

}  // namespace
}  // namespace cakery::testing
