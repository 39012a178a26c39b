/*
 * Runs the same ending checks over three decoration controllers that share DecorationEnding.
 * BuildKind sets up ads, the catalogue and the controller named by the parameter; CompleteScene
 * then shows confetti, hides home and leads through an ad panel to the next and retry buttons. The
 * panel's animation is played by the test's own stepping loop, which asks AnimCom for the break.
 * Differences between the kinds come from the parameter table near the end, and a separate test
 * covers the doll plate's shrinking.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoration/CaramelDecor.h"
#include "decoration/DecorTestSupport.h"
#include "decoration/DollDecor.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/services/Services.h"

namespace cakery {
namespace {

// One cake's ending as its scene file sets it up, and what its player should see differ.
struct EndingKind {
  const char* name;
  // Points at the kind's static completion flag, so the tests read its current value as the ending
  // raises it and the panel takes it down.
  bool* flag;
  const char* retryScene;  // set as data, as the scene file does
  float contPos;
  bool mrecAtCompletion;  // otherwise after the ad break
  bool asksForReview;
};

// The decoration scene of one kind with the objects its ending drives: the strawberry scene whole, the others
// only as far as their ending goes. The live ad service shows the medium rectangle and the interstitial.
class DecorationEndingTest : public testing::StrawDecorFixture, public ::testing::WithParamInterface<EndingKind> {
 protected:
  void BuildKind(bool withAdPanel) {
    StartAds();
    Catalogue();
    const EndingKind& kind = GetParam();
    if (std::string(kind.name) == "StrawDecor") {
      Build(3, withAdPanel);
      ending = decor;
    } else {
      ending = &BuildOther(kind.name, withAdPanel);
    }
    ending->RetryScene = kind.retryScene;
    ending->Cont_Pos = kind.contPos;
    LiveFrames(1);
  }

  DecorationEnding& BuildOther(const std::string& name, bool withAdPanel) {
    BuildEndingObjects(withAdPanel);
    // Inactive until its fields are set, so the controller is not activated while its references
    // are still empty.
    GameObject& holder = Object(name, nullptr, false);
    // Both branches must yield one type: the cast makes the first a DecorationEnding&, and the
    // second converts to it, which keeps the result a reference to the component itself.
    DecorationEnding& other = name == "CaramelDecor"
                                  ? static_cast<DecorationEnding&>(holder.AddComponent<CaramelDecor>())
                                  : holder.AddComponent<DollDecor>();
    other.ConfettiPar = confetti;
    other.HomeBtn = home;
    other.FinalSound = &Sound("Final");
    other.AdSplash = adSplash;
    other.RetryBtn = retry;
    other.NextBtn = next;
    holder.SetActive(true);
    return other;
  }

  bool MrecShown() const { return AdsManager::Instance && AdsManager::Instance->MrecStatus; }
  bool EndButtonsUp() const { return next->gameObject().activeSelf() && retry->gameObject().activeSelf(); }

  // Steps until done() or the limit; the panel's animation is simulated by asking AnimCom once the panel shows.
  bool PlayUntil(const std::function<bool()>& done, double limitSeconds = 8) {
    for (int i = 0; i < FramesFor(limitSeconds); ++i) {
      // Tested before the panel is served, so a caller waiting for the panel gets control back
      // while the flag is still set.
      if (done()) return true;
      // The flag limits the ask to a pending break: once the panel has taken it, later frames no
      // longer call LoadAd. The rectangle is noted first because the break may itself show it.
      if (adSplash && adSplash->activeSelf() && *GetParam().flag) {
        mrecBeforeBreak = MrecShown();
        PanelAnimationEnds();
      }
      LiveFrames(1);
    }
    return done();
  }

  // Leaves the scene as a player finds it before choosing, with the recorded scenes and trace
  // emptied so that what follows comes from the click. A failed assertion ends this helper, not
  // the calling test.
  void CompleteToTheEndButtons() {
    ending->CompleteScene();
    ASSERT_TRUE(PlayUntil([&] { return EndButtonsUp(); })) << "the end buttons never came";
    opened.clear();
    traceText.str("");
  }

  DecorationEnding* ending = nullptr;
  bool mrecBeforeBreak = false;
};

TEST_P(DecorationEndingTest, CompletionHidesHomeTakesTheAdBreakAndBringsTheEndButtons) {
  BuildKind(true);
  const EndingKind& kind = GetParam();
  ending->CompleteScene();
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_FALSE(home->activeSelf()) << "only next and retry lead out now";
  EXPECT_TRUE(ending->FinalSound->IsPlaying());
  EXPECT_EQ(MrecShown(), kind.mrecAtCompletion);

  ASSERT_TRUE(PlayUntil([&] { return adSplash->activeSelf(); })) << "the ad panel never came";
  EXPECT_TRUE(*kind.flag);
  EXPECT_TRUE(AdTimer::ADShow) << "an interstitial is due at the next loading screen";
  EXPECT_FALSE(EndButtonsUp()) << "the buttons wait for the break";
  ASSERT_TRUE(PlayUntil([&] { return EndButtonsUp(); }));
  EXPECT_EQ(mrecBeforeBreak, kind.mrecAtCompletion);
  EXPECT_EQ(AnalyticsManager::PlacementName, "SceneComplete");
  EXPECT_FALSE(*kind.flag) << "the panel took the break";
  EXPECT_FALSE(adSplash->activeSelf());
  EXPECT_TRUE(MrecShown());
  // The buttons are built at y = -200 and are active before they arrive, so their final height
  // needs a wait of its own.
  EXPECT_TRUE(PlayUntil([&] {
    return next->anchoredPosition.y == DecorationEnding::kEndButtonY &&
           retry->anchoredPosition.y == DecorationEnding::kEndButtonY;
  })) << "the buttons slide up";
  EXPECT_EQ(Services::Current().review.RequestCount(), kind.asksForReview ? 1 : 0);
}

TEST_P(DecorationEndingTest, WithoutAnAdPanelItWarnsAndTheEndButtonsStillCome) {
  BuildKind(false);
  const EndingKind& kind = GetParam();
  ending->CompleteScene();
  bool flagged = false;
  ASSERT_TRUE(PlayUntil([&] {
    // Sampled through the wait's condition, which runs before each frame, so a flag raised for a
    // few frames and dropped again is still caught.
    flagged = flagged || *kind.flag;
    return EndButtonsUp();
  }));
  EXPECT_FALSE(flagged) << "a pending flag would divert the next loading screen's break";
  EXPECT_FALSE(AdTimer::ADShow);
  EXPECT_TRUE(Logged(std::string(kind.name) + ": no ad panel; the scene goes on without its ad break"));
}

TEST_P(DecorationEndingTest, NextAdvancesAndLeavesTheCakeListAtTheKindsPosition) {
  BuildKind(true);
  CompleteToTheEndButtons();
  ending->Next_Click();
  EXPECT_EQ(engine.store().GetInt("Levels"), 1);
  // The store counts from 0 and the events from 1: finishing the stored level 0 reports Level_1
  // complete and Level_2 started.
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_1", "Complete"}}}},
                                                     {{"Progression", {{"Level_2", "Start"}}}}}));
  EXPECT_EQ(SplashObj::LoadScene, "1.Dollpondant") << "the next cake's first scene";
  EXPECT_FLOAT_EQ(SplashObj::Cont_Pos, GetParam().contPos);
  EXPECT_FALSE(AdTimer::ADShow) << "no interstitial before the next level";
  EXPECT_FALSE(MrecShown());
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
}

TEST_P(DecorationEndingTest, RetryMakesThisCakeAgainFromItsFirstScene) {
  BuildKind(true);
  CompleteToTheEndButtons();
  ending->Retry_Click();
  EXPECT_EQ(engine.store().GetInt("Levels"), 0) << "a replay leaves progression alone";
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_1", "Start"}}}}}));
  EXPECT_EQ(SplashObj::LoadScene, GetParam().retryScene);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_TRUE(AdTimer::ADShow) << "the loading screen after a retry may show an interstitial";
  EXPECT_FALSE(MrecShown());
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
}

// Strawberry alone shows the rectangle after the break and asks for a review. The lambda names the
// runs by kind, so one run's name ends in /StrawDecor; gtest requires these names to be unique and
// made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DecorationEndingTest,
    ::testing::Values(EndingKind{"StrawDecor", &StrawDecor::IsComplete, "1.StrawberryCut", 423.83f, false, true},
                      EndingKind{"CaramelDecor", &CaramelDecor::IsCaramelCompleted, "1.CaramelMaking", 1831.6f, true,
                                 false},
                      EndingKind{"DollDecor", &DollDecor::IsDollCompleted, "1.Dollpondant", 2290.5f, true, false}),
    [](const ::testing::TestParamInfo<EndingKind>& info) { return std::string(info.param.name); });

// The doll scenes shrink the plate away under the confetti.
class DollDecorEnding : public testing::EngineFixture {
 protected:
  DollDecorEnding() { OpenEmptyScene("4.PinkDollDecor"); }
  // Completion writes statics that outlive the scene and would leak into later tests.
  ~DollDecorEnding() override { ResetGameStatics(); }
};

TEST_F(DollDecorEnding, ThePlateMovesDownAndShrinksAtCompletion) {
  GameObject& plate = Object("Plate");
  DollDecor& doll = Object("DollDecor").AddComponent<DollDecor>();
  doll.Plate = &plate;
  doll.ConfettiPar = &Object("Confetti");
  doll.HomeBtn = &Object("Home");
  doll.FinalSound = &Object("Final").AddComponent<SoundSource>();
  doll.FinalSound->clip = "sounds/click.wav";
  Frames(1);
  doll.CompleteScene();
  Seconds(0.5);
  EXPECT_NEAR(plate.transform.localPosition.y, DollDecor::kPlateEndY, 1e-4);
  EXPECT_NEAR(plate.transform.localScale.x, DollDecor::kPlateEndScale, 1e-4);
  EXPECT_NEAR(plate.transform.localScale.y, DollDecor::kPlateEndScale, 1e-4);
}

}  // namespace
}  // namespace cakery
