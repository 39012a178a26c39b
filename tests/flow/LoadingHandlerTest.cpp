#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AnimCom.h"
#include "flow/AdTimer.h"
#include "flow/FlowTestSupport.h"
#include "flow/LoadingHandler.h"
#include "flow/SceneHandoff.h"
#include "flow/SplashObj.h"
#include "platform/core/GameObject.h"

namespace cakery::testing {
namespace {

// The loading scene built in code: the cake's parts start shrunk, the ad panel is inactive and carries AnimCom.
class LoadingScene : public FlowFixture {
 protected:
  void Build(int creamDollops) {
    GameObject& root = engine.CreateObject("Loading");
    // The root stays inactive while the fields are filled, so the handler wakes in the last line
    // of Build with its parts, dollops and panel in place. Activating earlier would start it on
    // empty references.
    root.SetActive(false);
    handler = &root.AddComponent<LoadingHandler>();
    handler->Cake = Part("Cake");
    handler->CakeBone1 = Part("CakeBone1");
    handler->UpperCream = Part("UpperCream");
    handler->LowerCream = Part("LowerCream");
    handler->Ingre = Part("Ingre");
    for (int i = 0; i < creamDollops; ++i) handler->AllCream.push_back(Part("Cream" + std::to_string(i)));
    panel = &engine.CreateObject("LoadingAdPanel");
    panel->SetActive(false);
    panel->AddComponent<AnimCom>();
    handler->LoadingAdPanel = panel;
    root.SetActive(true);
  }

  GameObject& Part(const std::string& name) {
    GameObject& part = engine.CreateObject(name);
    part.transform.localScale = {0, 0, 0};
    return part;
  }

  // Frames until a scene is asked for, at most maxSeconds of game time; the seconds it took, or -1.
  double SecondsUntilASceneOpens(double maxSeconds) {
    // Time is measured from this call, not from Build. A scene already in opened ends the loop
    // before its first frame and gives 0, so -1 means only that the time ran out.
    double from = engine.time.time;
    while (opened.empty() && engine.time.time - from < maxSeconds) LiveFrames(1);
    return opened.empty() ? -1 : engine.time.time - from;
  }

  LoadingHandler* handler = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(LoadingScene, TheHandlerThatOpenedLastIsTheInstance) {
  Build(0);
  EXPECT_EQ(LoadingHandler::instance.Get(), handler);
}

// The window rasterises the next scene's pictures while the cake assembles, so it is named the moment the
// loading scene opens, long before it is asked for.
TEST_F(LoadingScene, TheStoredSceneIsAnnouncedAsSoonAsTheLoadingSceneOpens) {
  std::vector<std::string> prepared;
  engine.onPrepareScene.push_back([&](const std::string& name) { prepared.push_back(name); });
  SplashObj::LoadScene = "OvenBake";
  Build(2);
  EXPECT_EQ(prepared, std::vector<std::string>{"OvenBake"});
  EXPECT_TRUE(opened.empty());
  SecondsUntilASceneOpens(3);
  EXPECT_EQ(opened, std::vector<std::string>{"OvenBake"});
  EXPECT_EQ(prepared.size(), 1u) << "announced once";
}

// One row: the per-launch mark, the due flag, whether an interstitial is ready, and whether the panel shows.
struct DecisionCase {
  const char* name;
  int firstTime;
  bool due;
  bool ready;
  bool showsPanel;
};

// The base fixture is already a gtest fixture, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class InterstitialDecision : public LoadingScene, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(InterstitialDecision, OffersTheAdOnlyWhenAMiniGameWasFinishedOneIsDueAndOneIsReady) {
  const DecisionCase& c = GetParam();
  // Both branches put an AdsManager in place, because the next assertion reads
  // AdsManager::Instance even when no ad can be ready.
  if (c.ready)
    StartAds();
  else
    engine.CreateObject("AdsManager").AddComponent<AdsManager>();  // no network: nothing is ever ready
  ASSERT_EQ(AdsManager::Instance->HasInterstitial(), c.ready);
  engine.store().SetInt(SceneHandoff::kFirstTimeKey, c.firstTime);
  AdTimer::ADShow = c.due;
  SplashObj::LoadScene = "2.StrawberryBlend";
  Build(3);

  // Three dollops need about 1.1 + 3 * 0.05 = 1.25 s without an ad, so 3 s is ample for a scene
  // that is going to open, and -1 really means it is being held back.
  double took = SecondsUntilASceneOpens(3);
  EXPECT_FALSE(AdTimer::ADShow) << "every loading screen clears the flag";
  if (c.showsPanel) {
    EXPECT_EQ(took, -1) << "the stored scene waits for the panel";
    EXPECT_TRUE(panel->activeSelf());
  } else {
    EXPECT_EQ(opened, std::vector<std::string>{"2.StrawberryBlend"});
    EXPECT_FALSE(panel->activeSelf());
  }
}

// The first three rows each break one condition and keep the other two: mark 0, flag not due,
// nothing ready. A handler that skipped one of the checks would therefore fail exactly the row for
// it. The last row meets all three.
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialDecision,
                         ::testing::Values(DecisionCase{"FirstScreenAfterLaunch", 0, true, true, false},
                                           DecisionCase{"NotDue", 1, false, true, false},
                                           DecisionCase{"NoneReady", 1, true, false, false},
                                           DecisionCase{"DueAndReady", 1, true, true, true}),
                         [](const ::testing::TestParamInfo<DecisionCase>& info) {
                           // The row's name becomes part of the test name, so it may hold only
                           // letters, digits and underscores.
                           return std::string(info.param.name);
                         });

TEST_F(LoadingScene, AfterThePanelCallsLoadLevelTheStoredSceneOpensOneSecondLater) {
  StartAds();
  engine.store().SetInt(SceneHandoff::kFirstTimeKey, 1);
  AdTimer::ADShow = true;
  SplashObj::LoadScene = "BatterMake";
  Build(2);
  while (!panel->activeSelf() && opened.empty()) LiveFrames(1);
  // The wait above also ends when a scene opens instead, so this stops the test before LoadAd is
  // called on a panel that did not show.
  ASSERT_TRUE(panel->activeSelf());

  panel->GetComponent<AnimCom>()->LoadAd();
  // AnimCom calls LoadLevel a tenth of a second after its request; that hides the panel.
  while (panel->activeSelf()) LiveFrames(1);
  // The panel has just been hidden, which marks the LoadLevel call to within a frame. The
  // one-second delay is measured from here.
  double loadLevelAt = engine.time.time;
  EXPECT_TRUE(opened.empty());
  while (opened.empty() && engine.time.time - loadLevelAt < 0.9) LiveFrames(1);
  EXPECT_TRUE(opened.empty()) << "opened before the second after LoadLevel was over";
  SecondsUntilASceneOpens(1);
  ASSERT_EQ(opened, std::vector<std::string>{"BatterMake"});
  // Two frames of slack cover the rounding at both ends: the panel is seen hidden, and the scene
  // seen opened, only after a whole frame has run.
  EXPECT_NEAR(engine.time.time - loadLevelAt, 1.0, 2 * kDt);
}

// Without an ad the scene lives 1.1 s plus 0.05 s per dollop; every part ends at full size.
class CakeAnimation : public LoadingScene, public ::testing::WithParamInterface<int> {};

TEST_P(CakeAnimation, AssemblesTheCakeThenOpensTheStoredScene) {
  int dollops = GetParam();
  SplashObj::LoadScene = "1.CaramelMaking";
  // This is the moment the loading scene starts, taken before Build so that the whole animation is
  // counted. It is not the time at which the stored scene opens.
  double openedAt = engine.time.time;
  Build(dollops);
  // With 0 dollops this gives 1.1 s, with 4 it gives 1.1 + 0.2 = 1.3 s. The loop below stops three
  // frames short of it, so an early opening is caught before the wait for the real one begins.
  double expected = 1.1 + 0.05 * dollops;
  while (opened.empty() && engine.time.time - openedAt < expected - 3 * kDt) Frames(1);
  EXPECT_TRUE(opened.empty()) << "opened before the cake was assembled";
  SecondsUntilASceneOpens(1);
  ASSERT_EQ(opened, std::vector<std::string>{"1.CaramelMaking"});
  EXPECT_NEAR(engine.time.time - openedAt, expected, 3 * kDt);
  // The parts were built at scale 0, so a scale of 1 shows that the animation reached them and
  // finished before the scene was left.
  for (const Ref<GameObject>& part : {handler->UpperCream, handler->LowerCream, handler->Ingre})
    EXPECT_FLOAT_EQ(part->transform.localScale.x, 1) << part->name;
  for (const Ref<GameObject>& dollop : handler->AllCream) EXPECT_FLOAT_EQ(dollop->transform.localScale.x, 1);
  EXPECT_NEAR(handler->Cake->transform.localPosition.y, -1.52f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(Dollops, CakeAnimation, ::testing::Values(0, 4));

}  // namespace
}  // namespace cakery::testing
