/*
 * Plays the shipped fondant scene from rolling to cutting and on to the request for the batter
 * scene. The doll number chosen before loading decides the sheet's picture and which of the four
 * cutting stages follows. The helpers build on one another: the pin must land before it is held,
 * the sheet must be rolled before a stage opens, and that stage must land before the cutter is
 * tapped. A last set of tests lets the bot play the same scene in a full game run, through the
 * loading scene into the batter.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flavour/FlavourTestSupport.h"
#include "flavour/PondantCutting.h"
#include "flavour/PondantMake.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/store/SettingsStore.h"
#include "support/GameRun.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

// The order matters: a doll's number is its index here, so 2 is "BlueCuttingMode". FondantGameRun
// looks the stage up that way.
const char* const kFondantCuttingStages[] = {"CuttingMode", "YellowCuttingMode", "BlueCuttingMode", "Yellow2CuttingMode"};

// The shipped fondant scene with the test's own finger on the rolling pin and the cutter.
class FondantScene : public testing::FlavourFixture {
 protected:
  // Log lines go into the engine's trace so that DollWarnings can find them there. The destructor
  // detaches it again, because the trace belongs to this fixture's engine and must not be written
  // to once that is gone.
  FondantScene() : FlavourFixture("Empty") { Log::AttachTrace(&engine.trace); }
  ~FondantScene() override { Log::AttachTrace(nullptr); }

  void Open(int doll) {
    // The number is set before the scene is loaded and runs its first frame, so the scene starts
    // with the right doll.
    SplashObj::DollCake_Num = doll;
    engine.OpenScene(shipped.Load("1.Dollpondant"));
    Frames(1);
    rolling = engine.Find("PondantMake")->GetComponent<PondantMake>().Get();
    ASSERT_NE(rolling, nullptr);
  }
  GameObject& Pin() { return *rolling->RollingPin; }
  Vec3 SheetScale() { return rolling->Pondant->transform.localScale; }
  void Hold(double seconds) {
    engine.input().QueuePress(Aim(Pin()));
    Seconds(seconds);
    // The release is only queued here; the extra frame lets the scene act on it before the caller
    // looks.
    engine.input().QueueRelease(Aim(Pin()));
    Frames(1);
  }
  // The board and the pin have landed: the pin takes presses.
  void ToThePin() {
    Seconds(1.05);
    // A failed ASSERT leaves only this helper, not the test that called it, so later checks in the
    // test still run.
    ASSERT_TRUE(rolling->RollingPinCol->enabled());
  }
  // Rolled out in one long hold; the rolling stage has handed over.
  PondantCutting* RollOut() {
    // Five seconds is enough to reach full width, the release ends the rolling, and the next 1.05
    // s lets the cutting stage take over. The first active stage is returned, or null if none
    // opened.
    ToThePin();
    Hold(5);
    Seconds(1.05);
    for (const char* name : kFondantCuttingStages)
      if (engine.Find(name)->activeSelf()) return engine.Find(name)->GetComponent<PondantCutting>().Get();
    return nullptr;
  }
  // The cutting stage has landed its board and cutter.
  PondantCutting* ToTheCutter() {
    // A null result is passed on, so callers must check it before touching the stage.
    PondantCutting* cutting = RollOut();
    if (!cutting) return nullptr;
    Seconds(1.05);
    EXPECT_TRUE(cutting->KnifeCol->enabled());
    return cutting;
  }
  // Warnings from the scene about the doll it was handed.
  int DollWarnings() const {
    int count = 0;
    // A line counts only if it is a log event, speaks of an unknown doll cake and names
    // PondantMake, so other warnings do not disturb the count.
    for (const std::string& line : TraceLines())
      if (line.find(R"("ev":"log")") != std::string::npos && line.find("unknown doll cake") != std::string::npos &&
          line.find("PondantMake") != std::string::npos)
        ++count;
    return count;
  }
  // Heights are local to each bone's parent, and are taken before, during and after the cut so
  // they can be compared edge by edge.
  std::vector<float> BoneHeights(const PondantCutting& cutting) {
    std::vector<float> heights;
    for (const auto& bone : cutting.AllBones) heights.push_back(bone->transform.localPosition.y);
    return heights;
  }

  testing::ShippedScenes shipped{engine, false};
  PondantMake* rolling = nullptr;
};

// One case: the number handed over, the picture and stage it should lead to, and how many warnings
// it should cause.
struct DollFondant {
  int handedOver;
  const char* picture;
  const char* stage;
  int warnings;
};

class FondantForEachDoll : public FondantScene, public ::testing::WithParamInterface<DollFondant> {};

TEST_P(FondantForEachDoll, RollsTheDollsFondantCutsOnItsOwnStageAndHandsOffToTheBatter) {
  const DollFondant& doll = GetParam();
  Open(doll.handedOver);
  EXPECT_EQ(rolling->PondantSp->image, doll.picture);

  PondantCutting* cutting = ToTheCutter();
  ASSERT_NE(cutting, nullptr) << "a cutting stage follows the rolling";
  EXPECT_EQ(cutting->gameObject().name, doll.stage);
  // All four stages are checked, so a second stage opened by mistake would fail as well.
  for (const char* name : kFondantCuttingStages)
    EXPECT_EQ(engine.Find(name)->activeSelf(), std::string(name) == doll.stage) << name;
  EXPECT_FALSE(engine.Find("RollingMode")->activeSelf());
  ASSERT_FALSE(cutting->AllBones.empty());

  const std::vector<float> rest = BoneHeights(*cutting);
  Tap(*cutting->Knife);
  // The wait allows 0.3 s before the first edge, 0.4 s for each edge and 0.1 s to spare; five
  // edges, for instance, would need 2.4 s.
  Seconds(0.3 + 0.4 * static_cast<double>(rest.size()) + 0.1);
  const std::vector<float> lifted = BoneHeights(*cutting);
  // An edge lifted twice would stand two lifts above its rest height, so this catches repeats as
  // well as misses.
  for (size_t i = 0; i < rest.size(); ++i)
    EXPECT_NEAR(lifted[i], rest[i] + PondantCutting::kBoneLift, 1e-4) << "edge " << i << " lifted once";
  // Stepping stops at the first scene request, or after eight seconds, so the checks below see the
  // scene as it was when it asked to leave.
  for (int i = 0; i < FramesFor(8) && opened.empty(); ++i) Frames(1);

  ASSERT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  const std::vector<float> settled = BoneHeights(*cutting);
  for (size_t i = 0; i < rest.size(); ++i) EXPECT_NEAR(settled[i], rest[i], 1e-4) << "edge " << i << " settled";
  // The cut piece must hang under the stage itself; left under the sheet, it would slide away with
  // it.
  EXPECT_EQ(cutting->PondantPiece->parent(), &cutting->gameObject()) << "the piece stays when the sheet goes";
  EXPECT_NEAR(cutting->Pondant->transform.localPosition.x, -11, 1e-3) << "the rest of the sheet slid away";
  EXPECT_FALSE(cutting->cutSound->IsPlaying());
  EXPECT_EQ(DollWarnings(), doll.warnings);
}

// Numbers 0 to 3 are the known dolls, while 7 and -1 try the fallback above and below that range.
INSTANTIATE_TEST_SUITE_P(Dolls, FondantForEachDoll,
                         ::testing::Values(DollFondant{0, "art/doll/fondant_pink.svg", "CuttingMode", 0},
                                           DollFondant{1, "art/doll/fondant_yellow.svg", "YellowCuttingMode", 0},
                                           DollFondant{2, "art/doll/fondant_blue.svg", "BlueCuttingMode", 0},
                                           DollFondant{3, "art/doll/fondant_yellow2.svg", "Yellow2CuttingMode", 0},
                                           // an unknown doll is made as the pink one, with one warning
                                           DollFondant{7, "art/doll/fondant_pink.svg", "CuttingMode", 1},
                                           DollFondant{-1, "art/doll/fondant_pink.svg", "CuttingMode", 1}));

TEST_F(FondantScene, StartClearsTheInterstitialMarkAndThePinWaitsBehindItsHint) {
  // The mark is set beforehand so that finding it false afterwards proves the scene cleared it.
  AdTimer::ADShow = true;
  Open(0);
  EXPECT_FALSE(AdTimer::ADShow);
  EXPECT_FALSE(rolling->RollingPinCol->enabled()) << "not while the pin is still flying in";
  EXPECT_FALSE(rolling->RollingIndi->activeSelf());
  ToThePin();
  EXPECT_TRUE(rolling->RollingIndi->activeSelf());
  EXPECT_NEAR(Pin().transform.localPosition.x, rolling->RollingPinPos->transform.localPosition.x, 1e-4);
  EXPECT_NEAR(Pin().transform.localPosition.y, rolling->RollingPinPos->transform.localPosition.y, 1e-4);
}

TEST_F(FondantScene, AnEarlyReleaseKeepsTheWidthAndTheNextHoldRollsOnFromIt) {
  Open(0);
  ToThePin();
  const Vec3 start = SheetScale();

  engine.input().QueuePress(Aim(Pin()));
  // A hold of 0.8 s is long enough to widen the sheet but too short to finish it.
  Seconds(0.8);
  EXPECT_TRUE(rolling->RollingAnim->enabled());
  EXPECT_TRUE(rolling->RollingPinSound->IsPlaying());
  EXPECT_FALSE(rolling->RollingIndi->activeSelf());
  engine.input().QueueRelease(Aim(Pin()));
  Frames(1);
  const Vec3 firstHold = SheetScale();
  EXPECT_GT(firstHold.x, start.x);
  EXPECT_LT(firstHold.x, PondantMake::kFullWidthScaleX);
  EXPECT_FALSE(rolling->RollingAnim->enabled());
  EXPECT_FALSE(rolling->RollingPinSound->IsPlaying());
  EXPECT_TRUE(rolling->RollingIndi->activeSelf()) << "the hint asks for the next hold";
  EXPECT_TRUE(rolling->RollingPinCol->enabled());

  Seconds(2);
  // Exact equality is meant here: with the pin let go, the scale must not change at all.
  EXPECT_EQ(SheetScale().x, firstHold.x) << "nothing rolls while the pin is let go";
  EXPECT_EQ(SheetScale().y, firstHold.y);

  Hold(0.5);
  EXPECT_GT(SheetScale().x, firstHold.x) << "the second hold rolled on from where the first stopped";
  EXPECT_LT(SheetScale().x, PondantMake::kFullWidthScaleX);
  // Three seconds is longer than the change of stage takes after a finished sheet, so a stage
  // opened too early would show by now.
  Seconds(3);
  EXPECT_TRUE(engine.Find("RollingMode")->activeSelf()) << "two short holds do not finish the sheet";
  EXPECT_FALSE(engine.Find("CuttingMode")->activeSelf());
}

TEST_F(FondantScene, AReleaseAfterTheFullWidthFinishesAtOnceAndHoldingLongerChangesNothing) {
  Open(0);
  ToThePin();
  engine.input().QueuePress(Aim(Pin()));
  Seconds(5);
  const Vec3 full = SheetScale();
  EXPECT_FLOAT_EQ(full.x, 1.55f);
  EXPECT_FLOAT_EQ(full.y, 1.12f);
  // Two more seconds of holding must neither stretch the sheet past full width nor finish the
  // stage.
  Seconds(2);
  EXPECT_EQ(SheetScale().x, full.x);
  EXPECT_TRUE(rolling->RollingPinCol->enabled()) << "the stage waits for the finger to lift";
  engine.input().QueueRelease(Aim(Pin()));
  Frames(1);
  EXPECT_TRUE(rolling->Rolled());
  EXPECT_FALSE(rolling->RollingPinCol->enabled());
  EXPECT_FALSE(rolling->RollingIndi->activeSelf());
  // A further press on the pin, made after rolling has finished, must not start its animation
  // again.
  Hold(0.5);
  EXPECT_FALSE(rolling->RollingAnim->enabled()) << "the pin takes no more presses";
  Seconds(1);
  EXPECT_TRUE(engine.Find("CuttingMode")->activeSelf());
  EXPECT_FALSE(engine.Find("RollingMode")->activeSelf());
}

TEST_F(FondantScene, TheCutterTakesOnePress) {
  Open(2);
  PondantCutting* cutting = ToTheCutter();
  ASSERT_NE(cutting, nullptr);
  const std::vector<float> rest = BoneHeights(*cutting);
  Tap(*cutting->Knife);
  EXPECT_FALSE(cutting->KnifeCol->enabled());
  EXPECT_FALSE(cutting->KnifeIndi->activeSelf());
  EXPECT_TRUE(cutting->PondantIndi->activeSelf()) << "the guide stays while the cutter runs";
  EXPECT_TRUE(cutting->KnifeAnim->enabled());
  EXPECT_TRUE(cutting->cutSound->IsPlaying());
  Seconds(0.2);
  // Switching the touch area back on takes away the first guard, so the second tap tests that the
  // script itself refuses another cut.
  cutting->KnifeCol->SetEnabled(true);  // even a touch area switched back on takes no second cut
  Tap(*cutting->Knife);
  Seconds(0.3 + 0.4 * static_cast<double>(rest.size()));
  const std::vector<float> lifted = BoneHeights(*cutting);
  for (size_t i = 0; i < rest.size(); ++i)
    EXPECT_NEAR(lifted[i], rest[i] + PondantCutting::kBoneLift, 1e-4) << "edge " << i << " lifted once";
  for (int i = 0; i < FramesFor(8) && opened.empty(); ++i) Frames(1);
  // The loop stops at the first request, so three more seconds are run to catch a second one.
  Seconds(3);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"}) << "one hand-off";
}

TEST_F(FondantScene, WithNoBonesTheCutHandsOffAfterItsWaitsAlone) {
  Open(1);
  PondantCutting* cutting = ToTheCutter();
  ASSERT_NE(cutting, nullptr);
  // Without edges to lift, only the fixed waits are left, and their length can be measured.
  cutting->AllBones.clear();
  Tap(*cutting->Knife);
  // The mark is set after the tap's two frames, so the times below count from just after the press
  // was handled.
  Mark();
  // The two samples at 1.75 and 1.85 s bracket the hand-off: nothing has been asked for at the
  // first, and the request is there by the second. At the first the knife already has its leaving
  // order and the guide is gone.
  At(1.75);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(cutting->KnifeSp->sortingOrder, PondantCutting::kKnifeLeavingOrder);
  EXPECT_FALSE(cutting->PondantIndi->activeSelf());
  At(1.85);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
}

// The real game plays the shipped scene with the bot, through the loading scene into the batter, for every doll.
class FondantGameRun : public ::testing::TestWithParam<int> {};

TEST_P(FondantGameRun, TheBotRollsAndCutsTheFondantAndTheBatterFollows) {
  testing::GameRun::Setup setup = testing::GameRun::StartingAt("1.Dollpondant");
  setup.autoplay = true;
  testing::GameRun run(setup);
  // The doll is chosen before RunUntilScene plays the scene, which then has 40 seconds to reach
  // the batter.
  SplashObj::DollCake_Num = GetParam();
  ASSERT_TRUE(run.RunUntilScene("BatterMake", 40));
  EXPECT_EQ(run.Scenes(), (std::vector<std::string>{"1.Dollpondant", "LoadingScene", "BatterMake"}));
  EXPECT_EQ(run.store().GetInt("firsttime"), 1);
  int pinPresses = 0;
  // The quotes round the path make it match as a whole, so a press on an object deeper under the
  // pin is not counted.
  for (const std::string& line : run.Events("press"))
    if (line.find("\"RollingMode/RollingPin\"") != std::string::npos) ++pinPresses;
  EXPECT_EQ(pinPresses, 2) << "one early release, then the sheet rolled out";
  // Doll 2 gives "BlueCuttingMode/Knife", so a press on another stage's cutter would leave the
  // count at nought.
  const std::string cutter = std::string("\"") + kFondantCuttingStages[GetParam()] + "/Knife\"";
  int cutterPresses = 0;
  for (const std::string& line : run.Events("press"))
    if (line.find(cutter) != std::string::npos) ++cutterPresses;
  EXPECT_EQ(cutterPresses, 1) << cutter;
}

// Only the known dolls run here, because the number is used directly as an index into the four
// stage names.
INSTANTIATE_TEST_SUITE_P(Dolls, FondantGameRun, ::testing::Values(0, 1, 2, 3));

}  // namespace
}  // namespace cakery
