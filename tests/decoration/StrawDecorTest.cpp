/*
 * Follows the strawberry decoration scene from the plate sliding in, through creams, sprinkles,
 * toppings and bottom dollops, to the completion sequence and the next and retry buttons. Tests
 * call StrawDecor's click handlers directly and sample positions, colours and active flags just
 * before and just after the moment a change is due. The later fixtures also start the ad service,
 * which must happen before the scene is built, and step with LiveFrames. Progress passes between
 * scenes through static fields such as SplashObj::LoadScene and AdTimer::ADShow and through the
 * settings store, so those are what the ending is judged by.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "decoration/DecorTestSupport.h"
#include "decoration/StrawDecor.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "monetization/AdsManager.h"
#include "platform/services/Services.h"

namespace cakery {
namespace {

using testing::StrawDecorFixture;
// The controller built by each test itself, for the set-ups the scene does not have.
using StrawDecorBare = testing::StrawDecorFixture;

class StrawDecorSteps : public StrawDecorFixture {
 protected:
  StrawDecorSteps() { Build(); }
};

TEST_F(StrawDecorSteps, EntrySlidesThePlateInAndThenBringsUpTheCreamBar) {
  Frames(1);
  EXPECT_EQ(StrawDecor::instance.Get(), decor);
  EXPECT_TRUE(decor->enterSound->IsPlaying());
  // The plate is still left of its resting place at 0 here, and the bar must not have moved; only
  // after the plate arrives does the bar rise.
  Seconds(0.35);
  EXPECT_LT(plate->transform.localPosition.x, 0);
  EXPECT_FLOAT_EQ(creamBar->anchoredPosition.y, -200) << "the bar waits for the plate";
  Seconds(0.1);
  EXPECT_FLOAT_EQ(plate->transform.localPosition.x, 0);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(creamBar->anchoredPosition.y, StrawDecor::kBarShownY);
}

TEST_F(StrawDecorSteps, EveryCreamPressedAddsItsCreamAndTheNextStepOpensTheSprinkles) {
  Frames(1);
  // Pressed in reverse order, so cream 1 appearing alone shows that the index picks the cream, not
  // the number of presses.
  decor->CreamClick(1);
  EXPECT_FALSE(creams[0]->activeSelf());
  EXPECT_TRUE(creams[1]->activeSelf());
  EXPECT_TRUE(decor->BtnClickSound->IsPlaying());
  decor->CreamClick(0);
  EXPECT_TRUE(creams[0]->activeSelf() && creams[1]->activeSelf()) << "earlier creams stay";

  decor->CreamNext();
  EXPECT_TRUE(sprinklesPanel->activeSelf());
  Seconds(0.35);
  EXPECT_FLOAT_EQ(sprinkleBar->anchoredPosition.y, StrawDecor::kBarShownY);
}

TEST_F(StrawDecorSteps, SprinklesFallAtOnceAndSettleOnTheCakeFromOnePointTwoToOnePointFiveSeconds) {
  Frames(1);
  decor->SprinklesClick(1);
  EXPECT_TRUE(rains[1]->activeSelf());
  EXPECT_FALSE(rains[0]->activeSelf());
  EXPECT_TRUE(decor->IngreSound->IsPlaying());
  // The samples at 1.15, 1.35 and 1.55 s fall before, inside and after the fade from 1.2 to 1.5 s,
  // so the colour must be clear, partial and then full.
  Seconds(1.15);
  EXPECT_FLOAT_EQ(cakeSprinkles[1]->color.a, 0) << "still falling";
  Seconds(0.2);
  EXPECT_GT(cakeSprinkles[1]->color.a, 0);
  EXPECT_LT(cakeSprinkles[1]->color.a, 1);
  Seconds(0.2);
  EXPECT_FLOAT_EQ(cakeSprinkles[1]->color.a, 1);
  EXPECT_FLOAT_EQ(cakeSprinkles[0]->color.a, 0) << "only the chosen sprinkles show";
}

TEST_F(StrawDecorSteps, TheToppingsPanelShowsAtOnceButItsBarWaitsOnePointFiveSeconds) {
  Frames(1);
  decor->SprinklesNext();
  EXPECT_TRUE(toppingCanvas->activeSelf());
  // 1.45 s is just short of the wait, so the bar is still at its hidden height; 0.4 s more covers
  // the rest of the wait and the slide.
  Seconds(1.45);
  EXPECT_FLOAT_EQ(toppingsBar->anchoredPosition.y, -200);
  Seconds(0.4);
  EXPECT_FLOAT_EQ(toppingsBar->anchoredPosition.y, StrawDecor::kBarShownY);
}

TEST_F(StrawDecorSteps, EachToppingPressDropsItOneMoreUnitAndASecondPressMidDropStartsFromWhereItIs) {
  Frames(1);
  decor->ToppingsClick(0);
  EXPECT_TRUE(toppings[0]->activeSelf());
  Seconds(0.3);
  // The topping starts at 2, so one press ends at 1 and the next, made after it has landed, ends
  // at 0.
  EXPECT_FLOAT_EQ(toppings[0]->transform.localPosition.y, 1);
  decor->ToppingsClick(0);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(toppings[0]->transform.localPosition.y, 0) << "two presses end 2 units below the start";

  decor->ToppingsClick(1);
  // Five frames leave the drop unfinished. If the topping is at 1.6 when pressed again, it ends at
  // 0.6, not at 0: the unfinished part of the first drop is given up.
  Frames(5);
  float midDrop = toppings[1]->transform.localPosition.y;
  ASSERT_LT(midDrop, 2);
  ASSERT_GT(midDrop, 1);
  decor->ToppingsClick(1);
  Seconds(0.3);
  EXPECT_FLOAT_EQ(toppings[1]->transform.localPosition.y, midDrop - 1);
}

TEST_F(StrawDecorSteps, TheBottomStepBringsUpItsBarAndPopsTheDollopsInTurnThenOpensPacking) {
  Frames(1);
  decor->ToppinsNext();
  EXPECT_TRUE(bottomPanel->activeSelf());
  Seconds(0.35);
  EXPECT_FLOAT_EQ(bottomBar->anchoredPosition.y, StrawDecor::kBottomBarShownY);

  decor->BottomCream_Click();
  EXPECT_TRUE(decor->CreamSound->IsPlaying());
  // The samples follow the 0.2 s rhythm, each a frame late: the first dollop grows at once, the
  // second after 0.2 s, the third after 0.4 s, and packing opens after 0.6 s.
  Frames(1);
  EXPECT_GT(bottomCreams[0]->transform.localScale.x, 0);
  EXPECT_EQ(bottomCreams[1]->transform.localScale.x, 0) << "the next dollop waits 0.2 s";
  Seconds(0.2);
  EXPECT_GT(bottomCreams[1]->transform.localScale.x, 0);
  EXPECT_EQ(bottomCreams[2]->transform.localScale.x, 0);
  Seconds(0.2);
  EXPECT_FALSE(packing->activeSelf()) << "packing waits for the wait after the last dollop";
  Seconds(0.2);
  EXPECT_TRUE(packing->activeSelf());
  // Leaves the last dollop time to finish growing before all of them are compared with their full
  // scale.
  Seconds(0.1);
  for (GameObject* dollop : bottomCreams) EXPECT_FLOAT_EQ(dollop->transform.localScale.x, 1.25f) << dollop->name;
}

TEST_F(StrawDecorSteps, AnIndexOutsideItsListIsLoggedAndChangesNothing) {
  Frames(1);
  int warnings = Log::WarningCount();
  // The three calls cover the first index past the end, a negative one and one far past the end.
  // They give four warnings because a sprinkles press looks up two lists, the falling ones and
  // those on the cake.
  decor->CreamClick(2);
  decor->SprinklesClick(-1);
  decor->ToppingsClick(7);
  EXPECT_EQ(Log::WarningCount(), warnings + 4) << "cream, falling sprinkles, sprinkles on the cake, topping";
  for (GameObject* o : {creams[0], creams[1], rains[0], rains[1], toppings[0], toppings[1]})
    EXPECT_FALSE(o->activeSelf()) << o->name;
}

TEST_F(StrawDecorBare, AnEmptyDollopListOpensPackingAtOnce) {
  // With no dollops there is no wait to run through, so packing must be open right after the
  // click, without a frame passing.
  Build(0);
  decor->BottomCream_Click();
  EXPECT_TRUE(packing->activeSelf());
}

// The completion with the live ad service: what happens, in order, from CompleteScene to the review request.
class StrawDecorCompletion : public StrawDecorFixture {
 protected:
  StrawDecorCompletion() {
    StartAds();
    Build();
    LiveFrames(1);
  }

  struct Milestone {
    const char* what;
    std::function<bool()> reached;
    // Negative until reached, then the game time of the first frame in which the condition held;
    // later frames do not overwrite it.
    double at = -1;
  };

  bool AdShown(const std::string& format, const std::string& placement) const {
    for (const nlohmann::json& e : AdEvents("show"))
      if (e.value("format", "") == format && e.value("placement", "") == placement) return true;
    return false;
  }

  // Steps frames until every milestone is reached, noting the game time of each; the panel's animation is
  // simulated by asking AnimCom for the break in the frame after the panel shows.
  void RunUntilReached(std::vector<Milestone>& milestones, double limitSeconds = 10) {
    bool panelAsked = false;
    for (int frame = 0; frame < FramesFor(limitSeconds); ++frame) {
      // Conditions are tested before the frame is stepped, so something already true when the loop
      // begins gets the starting time rather than a frame later.
      for (Milestone& m : milestones)
        if (m.at < 0 && m.reached()) m.at = engine.time.time;
      bool all = true;
      for (const Milestone& m : milestones) all = all && m.at >= 0;
      if (all) return;
      // Asked only once, although the panel may stay up for several frames; a second request would
      // stand for an animation that ended twice.
      if (!panelAsked && adSplash->activeSelf()) {
        panelAsked = true;
        PanelAnimationEnds();
      }
      LiveFrames(1);
    }
  }
};

TEST_F(StrawDecorCompletion, ConfettiThenTheAdBreakThenTheMediumRectangleThenTheEndButtonsThenTheReview) {
  decor->CompleteScene();
  double completedAt = engine.time.time;
  EXPECT_TRUE(confetti->activeSelf());
  EXPECT_FALSE(home->activeSelf()) << "only next and retry lead out now";
  EXPECT_TRUE(decor->FinalSound->IsPlaying());

  // Listed in the expected order for reading only. Each is timed on its own, and the order is
  // established by the comparisons further down.
  std::vector<Milestone> milestones{
      {"break flagged", [] { return StrawDecor::IsComplete && AdTimer::ADShow; }},
      {"ad panel up", [&] { return adSplash->activeSelf(); }},
      {"interstitial SceneComplete", [&] { return AdShown("interstitial", "SceneComplete"); }},
      {"medium rectangle", [&] { return AdsManager::Instance->MrecStatus && AdShown("mrec", ""); }},
      {"end buttons", [&] { return next->gameObject().activeSelf() && retry->gameObject().activeSelf(); }},
      {"review request", [&] { return Services::Current().review.RequestCount() == 1; }},
      {"buttons in place",
       [&] {
         return next->anchoredPosition.y == StrawDecor::kEndButtonY &&
                retry->anchoredPosition.y == StrawDecor::kEndButtonY;
       }},
  };
  RunUntilReached(milestones);
  // Checked before any subtraction, because an unreached milestone still holds -1 and would give a
  // meaningless interval.
  for (const Milestone& m : milestones) ASSERT_GE(m.at, 0) << m.what << " never happened";

  auto at = [&](const char* what) {
    for (const Milestone& m : milestones)
      if (std::string(m.what) == what) return m.at;
    return -1.0;
  };
  // Times are read once a frame, so an interval can be off by up to one frame; the 1e-9 absorbs
  // rounding in the sum.
  EXPECT_NEAR(at("break flagged") - completedAt, StrawDecor::kBeforeAdBreak, kDt + 1e-9);
  // Exact equality of two recorded times means the same frame: the panel has to appear in the
  // frame that raises the flags.
  EXPECT_EQ(at("ad panel up"), at("break flagged"));
  EXPECT_GE(at("interstitial SceneComplete"), at("ad panel up"));
  EXPECT_GT(at("medium rectangle"), at("interstitial SceneComplete")) << "0.1 s after the request";
  EXPECT_NEAR(at("end buttons") - at("medium rectangle"), StrawDecor::kBeforeEndButtons, kDt + 1e-9);
  EXPECT_EQ(at("review request"), at("end buttons"));
  EXPECT_GT(at("buttons in place"), at("end buttons")) << "the buttons slide up";
  EXPECT_FALSE(adSplash->activeSelf());
  EXPECT_FALSE(StrawDecor::IsComplete) << "the ad break took its flag";
  EXPECT_TRUE(AdTimer::ADShow) << "an interstitial stays due at the next loading screen";
}

TEST_F(StrawDecorBare, WithoutAnAdPanelTheEndButtonsStillComeAndNoFlagIsLeftPending) {
  // Three dollops but no ad panel, so nothing can take the completion flag and it must not be
  // raised at all.
  Build(3, false);
  decor->CompleteScene();
  Seconds(1.6);
  EXPECT_FALSE(StrawDecor::IsComplete) << "a pending flag would divert the next loading screen's break";
  EXPECT_FALSE(AdTimer::ADShow);
  Seconds(2.1);
  EXPECT_TRUE(next->gameObject().activeSelf());
  EXPECT_TRUE(retry->gameObject().activeSelf());
}

// Next and retry at the end of the level, with the catalogue the scene carries.
class StrawDecorEnd : public StrawDecorFixture {
 protected:
  StrawDecorEnd() {
    StartAds();
    Catalogue();
    Build();
    LiveFrames(1);
    decor->CompleteScene();
    // Runs the completion until the end buttons appear, for six seconds at most. IsComplete drops
    // once the break is taken, which keeps the panel's end from being signalled again.
    for (int i = 0; i < FramesFor(6) && !next->gameObject().activeSelf(); ++i) {
      if (adSplash->activeSelf() && StrawDecor::IsComplete) PanelAnimationEnds();
      LiveFrames(1);
    }
    // Expectations rather than assertions, since a fatal assertion returns from its function and
    // cannot be used in a constructor.
    EXPECT_TRUE(next->gameObject().activeSelf());
    EXPECT_TRUE(AdTimer::ADShow);
    // Drops what the completion itself recorded, so the tests see only what their own button press
    // causes.
    opened.clear();
    traceText.str("");
  }
};

TEST_F(StrawDecorEnd, NextAdvancesProgressionAndStartsTheNextCakeWithNoInterstitialDue) {
  decor->Next_Click();
  SettingsStore& store = engine.store();
  // Levels goes from 0 to 1 and VisibleLevels from 1 to 2, which is why the events report level 1
  // complete and level 2 started.
  EXPECT_EQ(store.GetInt("Levels"), 1);
  EXPECT_EQ(store.GetInt("VisibleLevels"), 2);
  EXPECT_EQ(store.GetInt("BlueDollCake"), 1) << "the next cake is marked reached";
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_1", "Complete"}}}},
                                                     {{"Progression", {{"Level_2", "Start"}}}}}));
  EXPECT_EQ(SplashObj::LoadScene, "1.Dollpondant");
  EXPECT_EQ(LevelMenager::AfterBakeScene, "2.DollCakeCream");
  EXPECT_EQ(SplashObj::DollCake_Num, 2);
  EXPECT_FLOAT_EQ(SplashObj::Cont_Pos, 423.83f) << "the list position the scene sets";
  EXPECT_FALSE(AdTimer::ADShow) << "the loading screen before the next level shows no interstitial";
  EXPECT_FALSE(AdsManager::Instance->MrecStatus);
  // The press only sets the target scene; the loading scene is looked for after one more frame.
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
}

TEST_F(StrawDecorEnd, RetryReopensTheFirstStrawberrySceneWithTheInterstitialStillDue) {
  decor->Retry_Click();
  SettingsStore& store = engine.store();
  EXPECT_EQ(store.GetInt("Levels"), 0) << "a replay leaves progression alone";
  EXPECT_EQ(store.GetInt("VisibleLevels"), 1);
  // The same level is started again with no Complete event before it, matching the unchanged
  // counters.
  EXPECT_EQ(GameData(), (std::vector<nlohmann::json>{{{"Progression", {{"Level_1", "Start"}}}}}));
  EXPECT_EQ(SplashObj::LoadScene, "1.StrawberryCut");
  EXPECT_EQ(store.GetInt("firsttime"), 1);
  EXPECT_TRUE(AdTimer::ADShow);
  EXPECT_FALSE(AdsManager::Instance->MrecStatus);
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
}

TEST_F(StrawDecorBare, NextWithoutACatalogueGoesBackToTheMainMenuInsteadOfFailing) {
  // Catalogue() is deliberately not called, so the press has no next cake to look up.
  Build();
  decor->Next_Click();
  EXPECT_EQ(SplashObj::LoadScene, "Mainmenu");
  EXPECT_EQ(engine.store().GetInt("VisibleLevels"), 0) << "no progression without the catalogue";
}

}  // namespace
}  // namespace cakery
