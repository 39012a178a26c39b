/*
 * Checks the cutting step of the doll cake from entry to hand-off, in a live scene put together by
 * the fixture. The constructor wires a DollCakeCut to a plate, a knife, hints and sounds; the
 * tests then advance scene time frame by frame and look just before and after each moment. Finger
 * presses go through the input layer to the knife's collider and on to KnifeOnDown.
 */
#include <gtest/gtest.h>

#include <string>

#include "decoration/CreamTestSupport.h"
#include "decoration/DollCakeCut.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/input/OnDown.h"

namespace cakery {
namespace {

using testing::ExpectNear;

// Scene time by which the entry is over; the first test looks 0.05 s to either side, at 0.95 s for
// a dead knife and at 1.05 s for a live one.
constexpr double kCutEntrySeconds = 1.0;
// The cutting mode stands off the scene's origin, so a local move of the plate would end somewhere else.
const Vec3 kCuttingModeAt{2, 0.5f, 0};

// The cutting mode as the scene lays it out: the plate off to the right, the knife beyond it, the hints hidden,
// the knife's touch area and its sawing clip off. The clip is far longer than the cut, so only the script stops it.
class DollCutScene : public testing::CreamFixture {
 protected:
  DollCutScene() {
    mode = &Object("CuttingMode", kCuttingModeAt);
    plate2 = &Object("Plate2", {12, 0, 0}, mode);
    upper = &Object("UpperPart", {0, 1.3f, 0}, plate2);
    knife = &Object("CutKnife", {9, 2.4f, 0}, mode);
    knife->transform.localEulerAngles = {0, 0, 12};
    cut = &mode->AddComponent<DollCakeCut>();
    cut->Plate2 = plate2;
    cut->Knife = knife;
    cut->UpperPart = upper;
    cut->CutIndi = &Object("CutIndi", {}, mode);
    cut->KnifeIndi = &Object("KnifeIndi", {}, mode);
    cut->CutIndi->SetActive(false);
    cut->KnifeIndi->SetActive(false);
    BoxCollider2D& col = knife->AddComponent<BoxCollider2D>();
    col.size = {3, 1};
    col.SetEnabled(false);
    cut->KnifeCol = &col;
    TransformAnimator& anim = knife->AddComponent<TransformAnimator>();
    // The track starts at x 1.3, where the entry leaves the knife, and heads for -40, so a knife x
    // below 1.3 shows that the clip is running.
    anim.tracks.push_back({"", "localPosition.x", {{0, {1.3f, 0, 0}}, {60, {-40, 0, 0}}}, false});
    anim.SetEnabled(false);
    cut->KnifeAnim = &anim;
    cut->EnterSound = &Sound("swoosh");
    cut->EnterSound->loop = false;
    // Left looping, unlike the entry sound, so that its silence after the cut can only come from a
    // stop.
    cut->CutSound = &Sound("chop");
    knife->AddComponent<OnDown>().OnClick.AddListener([this] { cut->KnifeOnDown(); });
  }
  // Runs to an absolute scene time, stopping on the first frame at or past it; a time already gone
  // by runs nothing. The 1e-9 absorbs rounding in the frame times, which could otherwise cost an
  // extra frame.
  void RunTo(double seconds) {
    while (engine.SceneTime() + 1e-9 < seconds) Frames(1);
  }
  void PressKnife() {
    const Vec3 at = knife->transform.position();
    PressAt(at);
    ReleaseAt(at);
  }

  GameObject* mode = nullptr;
  GameObject* plate2 = nullptr;
  GameObject* upper = nullptr;
  GameObject* knife = nullptr;
  DollCakeCut* cut = nullptr;
};

TEST_F(DollCutScene, TheStackedCakeComesInAndTheKnifeWaitsBesideItWithItsHints) {
  Frames(1);
  EXPECT_TRUE(cut->EnterSound->IsPlaying());
  RunTo(kCutEntrySeconds - 0.05);
  EXPECT_FALSE(cut->KnifeCol->enabled());
  EXPECT_FALSE(cut->KnifeIndi->activeSelf());
  PressKnife();
  EXPECT_FALSE(cut->Cutting()) << "the knife takes no press on its way in";
  RunTo(kCutEntrySeconds + 0.05);
  EXPECT_EQ(plate2->transform.localPosition.x, 0);
  ExpectNear(knife->transform.localPosition, Vec3{1.3f, 2.4f, 0}, 1e-4f, "beside the cake");
  EXPECT_TRUE(cut->KnifeCol->enabled());
  EXPECT_TRUE(cut->KnifeIndi->activeSelf());
  EXPECT_TRUE(cut->CutIndi->activeSelf());
  Seconds(20);
  EXPECT_TRUE(opened.empty()) << "it waits for the press";
}

TEST_F(DollCutScene, OnePressCutsForSixSecondsAndHandsOffToTheDressSevenAndAHalfSecondsAfterIt) {
  // LoadScene and firsttime start out different from what the hand-off should leave, so its writes
  // show; ADShow must come through untouched.
  SplashObj::LoadScene = "2.DollCakeCream";
  AdTimer::ADShow = false;
  engine.store().SetInt("firsttime", 0);
  RunTo(kCutEntrySeconds + 0.2);
  PressAt(knife->transform.position());
  const double pressedAt = engine.SceneTime();
  ReleaseAt(knife->transform.position());
  ASSERT_TRUE(cut->Cutting());
  EXPECT_FALSE(cut->KnifeCol->enabled()) << "one press only";
  EXPECT_FALSE(cut->KnifeIndi->activeSelf());
  EXPECT_TRUE(cut->CutIndi->activeSelf());
  EXPECT_TRUE(cut->KnifeAnim->enabled());
  EXPECT_TRUE(cut->CutSound->IsPlaying());

  Seconds(1);
  const float sawnTo = knife->transform.localPosition.x;
  EXPECT_LT(sawnTo, 1.3f) << "the knife saws into the cake";
  PressKnife();
  // The finger cannot reach the disabled collider, so the method is also called directly. The stop
  // is still expected six seconds after the first press, so neither attempt may restart the cut.
  cut->KnifeOnDown();
  EXPECT_TRUE(cut->KnifeAnim->enabled());

  RunTo(pressedAt + DollCakeCut::kCutSeconds - 2 * kDt);
  EXPECT_TRUE(cut->KnifeAnim->enabled()) << "still sawing just before six seconds";
  EXPECT_TRUE(cut->CutSound->IsPlaying());
  RunTo(pressedAt + DollCakeCut::kCutSeconds + kDt);
  EXPECT_FALSE(cut->KnifeAnim->enabled()) << "stopped at six seconds, long before its clip ends";
  EXPECT_FALSE(cut->CutSound->IsPlaying());
  EXPECT_FALSE(cut->CutIndi->activeSelf());

  RunTo(pressedAt + 6.6);
  ExpectNear(knife->transform.localPosition, Vec3{13, 3, 0}, 1e-4f, "the knife flown off to the right");
  EXPECT_NEAR(knife->transform.localEulerAngles.z, 0, 1e-3f);
  EXPECT_LT(upper->transform.localPosition.x, 0) << "the cut-off top on its way left";
  RunTo(pressedAt + 6.95);
  ExpectNear(upper->transform.localPosition, Vec3{-13, 3, 0}, 1e-4f, "the top flown off");
  EXPECT_EQ(plate2->transform.localPosition.x, 0) << "the plate waits for the top to go";
  // The plate's parent stands at x 2, so its local x ends 2 below its world x; a move to the same
  // number in local space would miss both x checks by 2. Two frames early, the plate is within
  // 0.05 of its end.
  RunTo(pressedAt + 7.5 - 2 * kDt);
  EXPECT_NEAR(plate2->transform.position().x, DollCakeCut::kPlateOutWorldX, 0.05f) << "world x, not local: the plate all but out";
  EXPECT_NEAR(plate2->transform.localPosition.x, DollCakeCut::kPlateOutWorldX - kCuttingModeAt.x, 0.05f);
  EXPECT_NEAR(plate2->transform.localPosition.y, 0, 1e-5f);
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(engine.store().GetInt("firsttime"), 0);
  RunTo(pressedAt + 7.5 + kDt);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, DollCakeCut::kNextScene);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_FALSE(AdTimer::ADShow) << "left as it was";
}

}  // namespace
}  // namespace cakery
