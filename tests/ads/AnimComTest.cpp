/*
 * Tests how AnimCom::LoadAd picks an ad break from the pending flags, asks for its ad, and later
 * hides the panel and resumes the waiting scene. Rows holds the expected table, and AdBreakPanel
 * builds the scripts that own the flags together with a panel to call LoadAd on. Tests raise
 * flags, call LoadAd and run frames, then check flags, placement, log and timing. BuildScenes
 * alone gives a service without a network; calling StartAds first gives one whose ads really show.
 * One test calls InSceneAdBreak::Begin directly, the step that raises a flag and shows the panel.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/AdsTestSupport.h"
#include "ads/AnimCom.h"
#include "ads/InSceneAdBreak.h"
#include "flow/AdTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

using testing::LiveAdsFixture;

// One row of the break-point table as the tests see it.
struct Row {
  const char* scene;
  // Points at the script class's own static flag, so raising it here is what LoadAd sees.
  bool* flag;
  const char* placement;
  const char* logLine;
};

// The order matters: it is the order in which LoadAd must take flags that are up together. Three
// rows share the placement "SceneComplete", so a placement alone does not tell which break was
// taken.
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows{
      {"Oven", &OvenBake::OvenAd, "OvenScene", "Ad Showed Oven"},
      {"StrawDecor", &StrawDecor::IsComplete, "SceneComplete", "Ad Showed StrawDecor"},
      {"Wisk", &MixerWiskController::AfterWisk, "AfterWisking", "Ad Showed Wisking"},
      {"DollDecor", &DollDecor::IsDollCompleted, "SceneComplete", "Ad Showed Doll"},
      {"CaramelDecor", &CaramelDecor::IsCaramelCompleted, "SceneComplete", "Ad Showed CaramelDecor"},
  };
  return rows;
}

// A snapshot in the order of Rows, so that one comparison covers the flags that must stay up as
// well as the one taken.
std::vector<bool> Flags() {
  std::vector<bool> flags;
  for (const Row& row : Rows()) flags.push_back(*row.flag);
  return flags;
}

// The five scenes' scripts (so each class's instance refers to a live script) and an ad panel carrying AnimCom.
class AdBreakPanel : public LiveAdsFixture {
 protected:
  // Without StartAds first, an ad service with no network: it is asked for every break and never shows one.
  void BuildScenes(bool withAdService = true) {
    // After StartAds an AdsManager already exists, and a second one must not be added.
    if (withAdService && !AdsManager::Instance) {
      engine.store().SetInt("UseLogs", 1);
      engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    }
    engine.CreateObject("Oven").AddComponent<OvenBake>();
    engine.CreateObject("StrawDecor").AddComponent<StrawDecor>();
    engine.CreateObject("Wisk").AddComponent<MixerWiskController>();
    engine.CreateObject("DollDecor").AddComponent<DollDecor>();
    engine.CreateObject("CaramelDecor").AddComponent<CaramelDecor>();
    panel = &engine.CreateObject("AdPanel");
    anim = &panel->AddComponent<AnimCom>();
    LiveFrames(1);
  }

  // Calls LoadAd and returns the game seconds until the panel hid itself, or -1 if it stayed up for three seconds
  // (an ad on screen holds the game's time, not the real time kept in realSeconds).
  double LoadAdAndTimeTheHide() {
    // The panel hides itself at the end of each break, so it has to be shown again before the next
    // one is timed.
    panel->SetActive(true);
    double requestedAt = engine.time.time;
    double requestedReal = engine.time.unscaledTime;
    anim->LoadAd();
    // Steps one frame at a time, so the measured time is at most a frame late. The 180 frames are
    // the three seconds after which the panel counts as stuck.
    for (int i = 0; i < 180 && panel->activeSelf(); ++i) LiveFrames(1);
    realSeconds = engine.time.unscaledTime - requestedReal;
    return panel->activeSelf() ? -1 : engine.time.time - requestedAt;
  }

  double realSeconds = 0;

  GameObject* panel = nullptr;
  AnimCom* anim = nullptr;
};

TEST_F(AdBreakPanel, EachPendingFlagRequestsItsPlacementAndResumesItsScene) {
  BuildScenes();
  for (const Row& row : Rows()) {
    SCOPED_TRACE(row.scene);
    // Without this, a name left by the previous row could pass: the last two rows expect the same
    // placement.
    AnalyticsManager::PlacementName.clear();
    *row.flag = true;
    double hiddenAfter = LoadAdAndTimeTheHide();
    EXPECT_FALSE(*row.flag);
    EXPECT_EQ(AnalyticsManager::PlacementName, row.placement);
    // The panel can only hide on a frame, so it may be up to one frame late but never early; the
    // 1e-9 absorbs rounding in the summed frame times.
    EXPECT_GE(hiddenAfter, AnimCom::kContinueDelay - 1e-9);
    EXPECT_LE(hiddenAfter, AnimCom::kContinueDelay + kDt + 1e-9);
  }
}

TEST_F(AdBreakPanel, RequestLogsTheRowsLine) {
  BuildScenes();
  for (const Row& row : Rows()) {
    *row.flag = true;
    anim->LoadAd();
    // Read before any frame runs, so no later message can take the line's place.
    EXPECT_EQ(Log::LastLine(), row.logLine);
    // Long enough for the 0.1 s delay to pass, so this row's continuation is over before the next
    // request.
    LiveFrames(10);
  }
}

TEST_F(AdBreakPanel, TakesOneFlagPerCallInTableOrder) {
  BuildScenes();
  for (const Row& row : Rows()) *row.flag = true;
  std::vector<std::string> placements;
  for (size_t taken = 1; taken <= Rows().size(); ++taken) {
    ASSERT_GE(LoadAdAndTimeTheHide(), 0);
    placements.push_back(AnalyticsManager::PlacementName);
    // Builds the flags expected after this call: with two taken, the first two are down and the
    // other three still up.
    std::vector<bool> expected(Rows().size(), true);
    for (size_t i = 0; i < taken; ++i) expected[i] = false;
    EXPECT_EQ(Flags(), expected) << "after call " << taken;
  }
  EXPECT_EQ(placements,
            (std::vector<std::string>{"OvenScene", "SceneComplete", "AfterWisking", "SceneComplete", "SceneComplete"}));
}

// The whisking flag must survive the call, because it is what the next LoadAd will act on.
TEST_F(AdBreakPanel, OvenAndWhiskingPendingTogetherTheOvenGoesFirst) {
  BuildScenes();
  OvenBake::OvenAd = true;
  MixerWiskController::AfterWisk = true;
  anim->LoadAd();
  EXPECT_EQ(AnalyticsManager::PlacementName, "OvenScene");
  EXPECT_FALSE(OvenBake::OvenAd);
  EXPECT_TRUE(MixerWiskController::AfterWisk);
}

// With no flag up, LoadAd still asks for an ad under "SceneComplete", but it neither logs a line
// nor hides the panel.
TEST_F(AdBreakPanel, NoFlagIsTheLoadingScenesBreakAndLeavesThePanelToIt) {
  BuildScenes();
  std::string lastLine = Log::LastLine();
  anim->LoadAd();
  EXPECT_EQ(AnalyticsManager::PlacementName, "SceneComplete");
  EXPECT_EQ(Log::LastLine(), lastLine) << "the loading scene's break logs nothing";
  // Well past the 0.1 s after which a flagged break would have hidden the panel.
  LiveFrames(20);
  EXPECT_TRUE(panel->activeSelf()) << "the loading scene hides its own panel";
  EXPECT_EQ(Flags(), std::vector<bool>(Rows().size(), false));
}

// The scene waits behind the ad, so nothing of it plays unseen, and goes on its 0.1 s of play after the ad closed.
TEST_F(AdBreakPanel, AShownInterstitialHoldsTheSceneUntilItCloses) {
  // Has to come before BuildScenes, which would otherwise create its own AdsManager without a
  // network.
  StartAds();
  BuildScenes();
  OvenBake::OvenAd = true;
  double hiddenAfter = LoadAdAndTimeTheHide();
  std::vector<nlohmann::json> shows = AdEvents("show");
  ASSERT_EQ(shows.size(), 1u);
  EXPECT_EQ(shows[0]["placement"], "OvenScene");
  EXPECT_EQ(shows[0]["network"], "direct");
  EXPECT_FALSE(sdks->FullScreenAdShowing()) << "the scene resumes once the ad is gone";
  // The two clocks are compared on purpose: the simulated ad stays up for 1.0 s of real time,
  // while the game's clock may advance only by the continue delay and at most one frame.
  EXPECT_GE(realSeconds, 1.0) << "it waited out the whole ad, a second on screen";
  EXPECT_GE(hiddenAfter, AnimCom::kContinueDelay - 1e-9);
  EXPECT_LE(hiddenAfter, AnimCom::kContinueDelay + kDt + 1e-9) << "game time stood still behind the ad";
}

TEST_F(AdBreakPanel, SpacedOutInterstitialIsSkippedAndTheSceneStillResumes) {
  StartAds();
  BuildScenes();
  OvenBake::OvenAd = true;
  ASSERT_GE(LoadAdAndTimeTheHide(), 0);
  LiveFrames(150);  // the first ad closes and a new one loads, well inside the ten-second spacing
  MixerWiskController::AfterWisk = true;
  double hiddenAfter = LoadAdAndTimeTheHide();
  // The trace covers the whole test, so a count of one means that only the first ad was shown.
  EXPECT_EQ(AdEvents("show").size(), 1u) << "NextInterstitialDelay holds the second ad back";
  // The placement is recorded even though the ad itself was held back.
  EXPECT_EQ(AnalyticsManager::PlacementName, "AfterWisking");
  EXPECT_GE(hiddenAfter, AnimCom::kContinueDelay - 1e-9);
  EXPECT_LE(hiddenAfter, AnimCom::kContinueDelay + kDt + 1e-9);
}

TEST_F(AdBreakPanel, EveryKindShowsItsPanelWithItsFlagUpOrWithoutOneWarnsAndGoesOnAtOnce) {
  Log::AttachTrace(&engine.trace);
  BuildScenes();
  // Ties the registered breaks to this file's table: adding a break to one without the other fails
  // here.
  ASSERT_EQ(AdBreaks::Global().All().size(), Rows().size());
  for (const AdBreak& adBreak : AdBreaks::Global().All()) {
    SCOPED_TRACE(adBreak.scene);
    for (bool withPanel : {true, false}) {
      *adBreak.pending = false;
      // These are left over from the previous pass and would hide whether Begin set them itself.
      AdTimer::ADShow = false;
      panel->SetActive(false);
      int wentOn = 0;
      InSceneAdBreak::Begin(adBreak, withPanel ? panel : nullptr, [&] { ++wentOn; });
      EXPECT_EQ(panel->activeSelf(), withPanel);
      EXPECT_EQ(*adBreak.pending, withPanel) << "a flag without a panel would divert the next break";
      EXPECT_EQ(AdTimer::ADShow, withPanel);
      EXPECT_EQ(wentOn, withPanel ? 0 : 1) << "the panel resumes the scene, or the scene goes on at once";
      // Checked both ways: the warning must be the last line without a panel and must not be with
      // one. It contains the scene's name, so the previous kind's warning cannot match.
      EXPECT_EQ(Log::LastLine() == adBreak.scene + ": no ad panel; the scene goes on without its ad break", !withPanel);
    }
  }
  // The log is shared by the whole process, so it must let go of the trace before this test's
  // engine is destroyed.
  Log::AttachTrace(nullptr);
}

// The panel outlives the scene that stopped for it: its continuation finds no scene and does nothing.
TEST_F(AdBreakPanel, AContinuationAfterItsSceneWasReplacedDoesNothing) {
  std::vector<std::string> opened;
  // Records each scene asked for and supplies an empty one, so an unwanted hand-off would show up
  // as an extra name.
  engine.SetSceneLoader([&](const std::string& name) {
    opened.push_back(name);
    return std::make_unique<Scene>(name);
  });
  for (bool* flag : {&OvenBake::OvenAd, &StrawDecor::IsComplete}) {
    opened.clear();
    OpenEmptyScene("Break");
    BuildScenes();
    // Without this the panel would go with its scene, and its continuation would never get to run.
    engine.KeepAcrossScenes(*panel);
    *flag = true;
    anim->LoadAd();
    // The scene is replaced within the delay, while the continuation is still waiting.
    engine.LoadScene("Elsewhere");
    LiveFrames(1);
    ASSERT_FALSE(OvenBake::instance) << "the oven went with its scene";
    ASSERT_FALSE(StrawDecor::instance);
    // Two frames beyond the delay, so the continuation has certainly had its turn before the
    // checks.
    LiveFrames(FramesFor(AnimCom::kContinueDelay) + 2);
    EXPECT_FALSE(*flag);
    EXPECT_EQ(OvenBake::bakeTimer, 4) << "the bake timer never started";
    EXPECT_EQ(opened, std::vector<std::string>{"Elsewhere"}) << "no hand-off from a scene that is gone";
    EXPECT_FALSE(panel->activeSelf());
    // A kept panel would otherwise live on into the next pass, beside the new one that BuildScenes
    // makes.
    engine.Destroy(*panel);
    LiveFrames(1);
  }
}

// With no AdsManager at all, the flag must still be taken and the scene resumed within the same
// time limits as with one.
TEST_F(AdBreakPanel, WithoutTheAdServiceTheSceneStillResumes) {
  BuildScenes(false);
  ASSERT_FALSE(AdsManager::Instance);
  StrawDecor::IsComplete = true;
  double hiddenAfter = LoadAdAndTimeTheHide();
  EXPECT_FALSE(StrawDecor::IsComplete);
  EXPECT_GE(hiddenAfter, AnimCom::kContinueDelay - 1e-9);
  EXPECT_LE(hiddenAfter, AnimCom::kContinueDelay + kDt + 1e-9);
}

}  // namespace
}  // namespace cakery
