/*
 * Plays the doll dress scene with a simulated finger and checks when rolling the cream counts as
 * finished and where the game goes next. Opening the scene first writes the doll number and the
 * pending scene name into statics, then steps the engine until the dress component can be fetched.
 * The tests share one order: open, wait out the entry, press the pin, let time pass, release, then
 * wait for the hand-off. The outcome is read from the component, from the list of opened scenes
 * and from the static naming the scene behind the loading screen.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "decoration/CreamTestSupport.h"
#include "decoration/DollDressShape.h"
#include "flow/AdTimer.h"
#include "flow/DollVariant.h"
#include "flow/SplashObj.h"
#include "platform/core/Log.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

// Tests wait this long plus 0.1 s before touching the pin, so that the entry is over and the hint
// is up.
constexpr double kDressEntrySeconds = 1.5;

// The shipped dress scene for one doll, with the test's finger on the pin; every scene it asks for afterwards
// opens as an empty stand-in.
class DollDressScene : public testing::CreamFixture {
 protected:
  // The log goes into the trace too, so a warning about the doll can be told from others.
  DollDressScene() { Log::AttachTrace(&engine.trace); }
  // This body runs before the inherited engine is destroyed, so the log never keeps a pointer to a
  // trace that is gone.
  ~DollDressScene() override { Log::AttachTrace(nullptr); }
  // The statics are set before the scene loads because they are its input. Clearing the list and
  // the ad flag lets one test open the scene several times without seeing results of the previous
  // round.
  void Open(int variant) {
    SplashObj::DollCake_Num = variant;
    SplashObj::LoadScene = "3.BlueDollDressShape";
    AdTimer::ADShow = false;
    opened.clear();
    shipped_.OpenAlone("3.BlueDollDressShape", opened);
    Frames(2);  // the scene opens at the end of the first frame and starts in the second
    shape = engine.Find("Dress")->GetComponent<DollDressShape>().Get();
    ASSERT_NE(shape, nullptr);
  }
  GameObject& PinObject() { return *engine.Find("Dress/Pin"); }
  void PressPin() { PressAt(PinObject().transform.position()); }
  void ReleasePin() { ReleaseAt(PinObject().transform.position()); }
  bool HintShown() { return engine.Find("Dress/Pin/PinIndi")->activeSelf(); }
  // The rolling leaves the reference bone alone, so the test can put it where it wants before a release.
  void HoldBoneStill() {
    // The track path is built from the selected cream's name, so this has to follow Open. It
    // changes only the animator of the scene now open; the next Open needs the call again.
    auto& tracks = shape->DollShapeAnim->tracks;
    const std::string bone = shape->SelectedCream->name + "/Bone1";
    std::erase_if(tracks, [&](const TransformAnimator::Track& t) { return t.path == bone; });
  }
  int DollWarnings() const {
    int n = 0;
    // The comparison adds 1 for a line that contains the text and 0 otherwise, so the result
    // counts lines, not occurrences.
    for (const std::string& line : TraceLines()) n += line.find("unknown doll cake") != std::string::npos;
    return n;
  }
  // The list also holds the dress scene itself from Open, so the loading screen is looked for by
  // name instead of testing for a non-empty list.
  bool HandedOff() const { return std::count(opened.begin(), opened.end(), "LoadingScene") > 0; }

  DollDressShape* shape = nullptr;
  testing::ShippedScenes shipped_{engine, false};
};

// One release: the doll, the height expected as its threshold, the bone's offset from it, and
// whether that release should finish the dress.
struct ReleaseCase {
  const char* what;
  int variant;
  float threshold;
  float boneAboveThreshold;  // where the reference bone stands at the release, against the doll's threshold
  bool done;
};

// The comparison includes the threshold itself: pink at 0.58 finishes, at 0.59 it does not. The
// 0.3 case for yellow would pass under pink's 0.58 but must fail under yellow's 0, which proves
// that the threshold follows the doll.
TEST_F(DollDressScene, AReleaseFinishesTheDressOnlyWithTheReferenceBoneDownToTheDollsHeight) {
  const ReleaseCase cases[] = {
      {"pink, exactly at 0.58", DollVariant::kPink, 0.58f, 0, true},
      {"pink, a little above", DollVariant::kPink, 0.58f, 0.01f, false},
      {"yellow, exactly at 0", DollVariant::kYellow, 0, 0, true},
      {"yellow, above 0 where pink would be done", DollVariant::kYellow, 0, 0.3f, false},
      {"blue, below 0.3", DollVariant::kBlue, 0.3f, -0.2f, true},
      {"blue, above", DollVariant::kBlue, 0.3f, 0.05f, false},
      {"second yellow, exactly at 0.3", DollVariant::kYellow2, 0.3f, 0, true},
  };
  for (const ReleaseCase& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.variant);
    EXPECT_FLOAT_EQ(shape->Bone4_Val, c.threshold);
    // Must come before the press, or the rolling animation would move the bone away from the
    // height set just before the release.
    HoldBoneStill();
    Seconds(kDressEntrySeconds + 0.1);
    ASSERT_TRUE(HintShown()) << "the pin is waiting";
    PressPin();
    EXPECT_FALSE(HintShown());
    EXPECT_TRUE(shape->DollShapeAnim->enabled());
    EXPECT_TRUE(shape->RollingSound->IsPlaying());
    Seconds(0.3);
    // Starts from the component's own value, not the table's. The earlier float check tolerates a
    // tiny difference, and that could tip an exactly-at-threshold case to the wrong side.
    shape->SelectedBone->transform.localPosition.y = shape->Bone4_Val + c.boneAboveThreshold;
    ReleasePin();
    EXPECT_FALSE(shape->DollShapeAnim->enabled()) << "the rolling stops at every release";
    EXPECT_FALSE(shape->RollingSound->IsPlaying());
    EXPECT_EQ(shape->Shaped(), c.done);
    EXPECT_EQ(HintShown(), !c.done) << "the hint comes back when the player has to roll on";
    // Long enough for the hand-off after a finished release, so for an unfinished one it also
    // shows that no late hand-off arrives.
    Seconds(1.1);
    EXPECT_EQ(HandedOff(), c.done);
    if (!c.done) {
      PressPin();
      EXPECT_TRUE(shape->DollShapeAnim->enabled()) << "the next press rolls on";
      EXPECT_TRUE(shape->RollingSound->IsPlaying());
    }
  }
}

// Here the bone keeps its animation track, so five seconds of holding carry it below the threshold
// by rolling alone.
TEST_F(DollDressScene, HoldingPastTheThresholdFinishesOnlyAtTheNextRelease) {
  Open(DollVariant::kPink);
  Seconds(kDressEntrySeconds + 0.1);
  const Vec3 pinReady = PinObject().transform.localPosition;
  const Vec3 creamTop = engine.Find("Dress/PinkCream/Stage1")->transform.localScale;
  PressPin();
  Seconds(5);
  EXPECT_LT(shape->SelectedBone->transform.localPosition.y, shape->Bone4_Val) << "rolled down past it";
  EXPECT_FALSE(shape->Shaped()) << "no check while the pin is held";
  EXPECT_FALSE(HandedOff());
  EXPECT_NE(PinObject().transform.localPosition, pinReady) << "the pin rolls over the cream";
  EXPECT_NE(engine.Find("Dress/PinkCream/Stage1")->transform.localScale, creamTop) << "the first mound is gone";
  EXPECT_EQ(engine.Find("Dress/PinkCream/Stage3")->transform.localScale, (Vec3{1, 1, 1})) << "the dress shows";
  ReleasePin();
  EXPECT_TRUE(shape->Shaped());
  EXPECT_FALSE(HintShown());
  Seconds(0.55);
  EXPECT_EQ(shape->SelectedCream->parent(), shape->Plate.Get()) << "the dress leaves on the plate";
  Seconds(0.5);
  EXPECT_TRUE(HandedOff());
  // Open had set this to the dress scene, so the new value was written by the hand-off. The
  // loading screen opens first; this names the scene meant to follow it.
  EXPECT_EQ(SplashObj::LoadScene, "4.PinkDollDecor");
}

struct DollCase {
  int variant;
  const char* cream;
  const char* decoration;
  int warnings;  // about the doll number
};

// The fixture already derives from the test base class, so the parameter comes through the
// interface class; TestWithParam would bring in that base a second time.
class DollDressVariants : public DollDressScene, public ::testing::WithParamInterface<DollCase> {};

TEST_P(DollDressVariants, EachDollRollsItsOwnCreamAndGoesOnToItsOwnDecorationWithAnAdDue) {
  const DollCase& c = GetParam();
  Open(c.variant);
  EXPECT_EQ(DollWarnings(), c.warnings);
  ASSERT_EQ(shape->SelectedCream.Get(), engine.Find(std::string("Dress/") + c.cream));
  EXPECT_EQ(shape->SelectedBone.Get(), engine.Find(std::string("Dress/") + c.cream + "/Bone1"));
  for (const char* cream : {"PinkCream", "YellowCream", "BlueCream", "Yellow2Cream"})
    EXPECT_EQ(engine.Find(std::string("Dress/") + cream)->activeSelf(), std::string(cream) == c.cream) << cream;

  Seconds(kDressEntrySeconds + 0.1);
  EXPECT_NEAR(shape->SelectedCream->transform.localPosition.y, -1.257f, 1e-4f) << "landed on the cake";
  PressPin();
  Seconds(4);
  ReleasePin();
  ASSERT_TRUE(shape->Shaped());
  Seconds(1.1);
  // Comparing the whole list also rules out a second hand-off and a reopened dress scene.
  EXPECT_EQ(opened, (std::vector<std::string>{"3.BlueDollDressShape", "LoadingScene"}));
  EXPECT_EQ(SplashObj::LoadScene, c.decoration);
  EXPECT_TRUE(AdTimer::ADShow) << "an interstitial is due at the loading screen";
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
}

// An unknown doll number plays the pink doll instead of reopening the dress scene for ever.
const DollCase kDollCases[] = {
    {DollVariant::kPink, "PinkCream", "4.PinkDollDecor", 0},
    {DollVariant::kYellow, "YellowCream", "5.YellowDollDecor", 0},
    {DollVariant::kBlue, "BlueCream", "6.BlueDollDecor", 0},
    {DollVariant::kYellow2, "Yellow2Cream", "5.Yellow2DollDecor", 0},
    {7, "PinkCream", "4.PinkDollDecor", 1},
    {-1, "PinkCream", "4.PinkDollDecor", 1},
};

INSTANTIATE_TEST_SUITE_P(Dolls, DollDressVariants, ::testing::ValuesIn(kDollCases),
                         [](const ::testing::TestParamInfo<DollCase>& info) {
                           // Test names must be unique, and three cases use PinkCream. The index
                           // separates them: PinkCream0, PinkCreamUnknown4 and PinkCreamUnknown5.
                           return std::string(info.param.cream) + (info.param.warnings ? "Unknown" : "") +
                                  std::to_string(info.index);
                         });

}  // namespace
}  // namespace cakery
