/*
 * Plays the cream scene's controller against its timeline: an entry of 2.8 s that ends with the
 * knife handed to the player, and an exit started by OnComplete that ends 1.3 s later with the
 * request for the loading scene. The fixture lays the objects out in its constructor and steps
 * frames up to absolute scene times, sampling on both sides of a change. Results are read from
 * transforms, from the trace, and from statics and the store, which outlive the replaced scene.
 */
#include <gtest/gtest.h>

#include <string>

#include "decoration/CreamKnifeDrag.h"
#include "decoration/CreamOnCake.h"
#include "decoration/CreamTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"

namespace cakery {
namespace {

using testing::ExpectNear;

const Vec3 kKnifeHolder{1, 1, 0};
const Vec3 kKnifeStart{5, 0.5f, 0};
// Comes to (3.11, 1, 0); the knife keeps this world position when it leaves its holder.
const Vec3 kKnifeRestWorld = kKnifeHolder + Vec3{2.11f, 0, 0};
constexpr double kEntrySeconds = 2.8;

// The cream scene's moving parts as the scene file lays them out: the plate off to the left, the bowl off to the
// right of its spot, the knife under its holder with the blade cream shrunk to nothing.
class CreamScene : public testing::CreamFixture {
 protected:
  CreamScene() { Build(); }
  // Creates a fresh set of objects and repoints the fixture's members at them, so it can be called
  // again once a new scene is open.
  void Build() {
    plate = &Object("Plate", {-10, -1, 0});
    GameObject& bowlSpot = Object("BowlSpot", {4, -1, 0});
    bowl = &Object("CreamBowl", {10, 2.54f, 0}, &bowlSpot);
    holder = &Object("KnifeHolder", kKnifeHolder);
    knife = &Object("Knife", kKnifeStart, holder);
    knife->transform.localEulerAngles = {0, 0, 40};
    knife->AddComponent<SpriteRenderer>().sortingOrder = 8;
    knife->AddComponent<BoxCollider2D>().size = {2, 0.6f};
    blade = &Object("CreamKnife", {-0.5f, 0.1f, 0}, knife);
    blade->transform.localScale = {0, 0, 0};
    blade->AddComponent<SpriteRenderer>().sortingOrder = 9;
    controller = &Object("CreamOnCake").AddComponent<CreamOnCake>();
    controller->CreamBowl = bowl;
    controller->Knife = knife;
    controller->CreamKnife = blade;
    controller->Plate = plate;
    controller->EnterSound = &Sound("pop");
  }
  // Takes a time on the scene's clock, not a duration, and steps nothing if that time has passed.
  // The 1e-9 absorbs rounding in the summed frame times, which could otherwise cost an extra
  // frame.
  void RunTo(double seconds) {
    while (engine.SceneTime() + 1e-9 < seconds) Frames(1);
  }
  Vec3 KnifeGrip() const { return knife->GetComponent<BoxCollider2D>()->WorldCenter(); }
  int HandOffs() const {
    int n = 0;
    for (const std::string& name : opened) n += name == "LoadingScene";
    return n;
  }

  GameObject* plate = nullptr;
  GameObject* bowl = nullptr;
  GameObject* holder = nullptr;
  GameObject* knife = nullptr;
  GameObject* blade = nullptr;
  CreamOnCake* controller = nullptr;
};

TEST_F(CreamScene, ThePlateAndBowlComeInAndTheKnifeTakesUpCreamFourTimes) {
  Frames(1);
  EXPECT_TRUE(controller->EnterSound->IsPlaying());
  RunTo(0.5);
  EXPECT_EQ(plate->transform.localPosition, (Vec3{0, -1, 0})) << "only its x moves";
  RunTo(0.9);
  ExpectNear(bowl->transform.localPosition, Vec3{0, 2.54f, 0}, 1e-5f, "the bowl in place");
  int restarts = 0;
  float lastX = knife->transform.localPosition.x;
  while (engine.SceneTime() + 1e-9 < 2.1) {
    Frames(1);
    float x = knife->transform.localPosition.x;
    // A stroke lowers x, so a rise of more than 0.1 within one frame is the jump back to the
    // start, up to 5 - 4.15 = 0.85. Four strokes have three such jumps between them.
    if (x > lastX + 0.1f) ++restarts;
    lastX = x;
  }
  EXPECT_EQ(restarts, 3) << "four strokes towards the bowl, each from the start";
  EXPECT_FLOAT_EQ(knife->transform.localPosition.x, 4.15f);
  EXPECT_FLOAT_EQ(knife->transform.localEulerAngles.z, 99);
  EXPECT_EQ(blade->transform.localScale, (Vec3{1, 1, 1})) << "the blade full of cream";
  EXPECT_EQ(knife->parent(), holder);
}

TEST_F(CreamScene, TheKnifeIsHandedOverAtItsRestingPlaceAfter2_8s) {
  RunTo(kEntrySeconds - 0.05);
  EXPECT_EQ(controller->KnifeDrag(), nullptr);
  EXPECT_EQ(knife->parent(), holder);
  RunTo(kEntrySeconds);
  ASSERT_NE(controller->KnifeDrag(), nullptr);
  EXPECT_TRUE(knife->parent()->IsRoot()) << "a top-level object now";
  ExpectNear(knife->transform.position(), kKnifeRestWorld, 1e-4f, "kept its world placement");
  EXPECT_NEAR(knife->transform.localEulerAngles.z, 10, 1e-3f);
  RunTo(kEntrySeconds + 0.5);
  ExpectNear(bowl->transform.localPosition, Vec3{10, 2.54f, 0}, 1e-4f, "the bowl gone");

  Vec3 grip = KnifeGrip();
  PressAt(grip);
  MoveTo({-2, -1, 0});
  ExpectNear(knife->transform.position(), Vec3{-2, -1, 0} + (kKnifeRestWorld - grip), 1e-3f, "the player holds it");
  ReleaseAt({-2, -1, 0});
  Seconds(0.35);
  ExpectNear(knife->transform.position(), kKnifeRestWorld, 1e-4f, "back at rest");
}

struct ExitCase {
  const char* name;
  std::string sceneName;  // empty: the scene leaves the default
  int vib;
  std::string expectedScene;
  size_t vibrations;
};

TEST_F(CreamScene, CompletionSendsTheKnifeAndPlateOffAndHandsOffThroughTheLoadingScene) {
  const ExitCase cases[] = {
      {"default next scene", "", 1, "4.CreamDecor", 1},
      {"a scene naming another", "2.DollCakeCream", 1, "2.DollCakeCream", 1},
      {"vibration switched off", "", 0, "4.CreamDecor", 0},
  };
  for (const ExitCase& c : cases) {
    SCOPED_TRACE(c.name);
    OpenEmptyScene("3.StrawberryCream");
    Build();
    Frames(1);  // the new scene's first frame: its clock starts
    if (!c.sceneName.empty()) controller->sceneName = c.sceneName;
    traceText.str("");
    opened.clear();
    // Seeds values the hand-off must change: the scene's own name here and 0 for firsttime below.
    // ADShow starts true so that a reset would show.
    SplashObj::LoadScene = "3.StrawberryCream";
    AdTimer::ADShow = true;
    engine.store().SetInt("Vib", c.vib);
    engine.store().SetInt("firsttime", 0);
    RunTo(kEntrySeconds);
    // The exit is timed from here: the knife waits 0.5 s and flies until 1.0 s, the plate then
    // slides out, and the loading scene is asked for at 1.3 s.
    const double done = engine.SceneTime();
    controller->OnComplete();
    EXPECT_EQ(controller->KnifeDrag(), nullptr);
    Frames(1);
    EXPECT_FALSE(knife->GetComponent<CreamKnifeDrag>()) << "the knife no longer follows the finger";
    PressAt(KnifeGrip());
    MoveTo({-3, -2, 0});
    ExpectNear(knife->transform.position(), kKnifeRestWorld, 1e-4f, "not dragged");
    ReleaseAt({-3, -2, 0});

    RunTo(done + 0.48);
    ExpectNear(knife->transform.position(), kKnifeRestWorld, 1e-4f, "waits half a second");
    RunTo(done + 0.98);
    // A top-level object by now, so local is world: x runs from 3.11 to 10.
    EXPECT_GT(knife->transform.localPosition.x, 9) << "the knife flying off";
    EXPECT_EQ(plate->transform.localPosition.x, 0) << "the plate still in";
    EXPECT_TRUE(Events("haptics").empty());
    RunTo(done + 1.0);
    ExpectNear(knife->transform.localPosition, Vec3{10, 2.54f, 0}, 1e-4f, "the knife flown off");
    EXPECT_GT(plate->transform.localPosition.x, 0) << "the plate sliding out";
    EXPECT_EQ(Events("haptics").size(), c.vibrations);
    if (c.vibrations) {
      EXPECT_EQ(Events("haptics")[0].value("ms", 0), CreamOnCake::kExitVibrationMs);
    }
    RunTo(done + 1.28);
    EXPECT_EQ(plate->transform.localPosition.x, 10) << "the plate slid out";
    EXPECT_EQ(SplashObj::LoadScene, "3.StrawberryCream") << "no hand-off yet";
    EXPECT_EQ(engine.store().GetInt("firsttime"), 0);
    RunTo(done + 1.3);  // the scene is replaced at the end of this frame: its objects are gone
    // The knife, plate and controller pointers are stale from here on, so the checks read statics,
    // the store and the fixture's own list.
    EXPECT_EQ(SplashObj::LoadScene, c.expectedScene);
    EXPECT_EQ(engine.store().GetInt("firsttime"), 1) << "the marked hand-off";
    EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
    EXPECT_TRUE(AdTimer::ADShow) << "left as it was";
  }
}

TEST_F(CreamScene, OnlyTheFirstCompletionCounts) {
  RunTo(kEntrySeconds);
  controller->OnComplete();
  // Falls inside the knife's flight, between 0.5 and 1.0 s of the exit; the 2 s below then run
  // past the hand-off at 1.3 s.
  Seconds(0.7);
  controller->OnComplete();
  Seconds(2);
  EXPECT_EQ(HandOffs(), 1);
  EXPECT_EQ(Events("haptics").size(), 1u);
}

TEST_F(CreamScene, ACreamFinishedBeforeTheKnifeIsReadyLeavesOnceTheEntryIsOver) {
  RunTo(1.0);
  controller->OnComplete();
  RunTo(kEntrySeconds);
  EXPECT_TRUE(knife->parent()->IsRoot());
  EXPECT_FALSE(knife->GetComponent<CreamKnifeDrag>()) << "never handed to the player";
  EXPECT_EQ(controller->KnifeDrag(), nullptr);
  // An exit begun at the call would have handed off at 1.0 + 1.3 = 2.3 s. The completion is kept
  // until the entry ends at 2.8 s, which puts the hand-off at about 4.1 s.
  EXPECT_TRUE(opened.empty());
  RunTo(kEntrySeconds + 1.3 + 1.0 / 60);
  EXPECT_EQ(HandOffs(), 1);
  EXPECT_EQ(SplashObj::LoadScene, "4.CreamDecor");
}

}  // namespace
}  // namespace cakery
