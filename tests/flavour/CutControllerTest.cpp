/*
 * Drives the strawberry-cutting controller and its knife through a simulated scene, stepping
 * frames and pressing at the knife as a player would. The fixture builds tray, board, knife and an
 * inactive controller; a test adds its strawberries, calls Begin, waits until the knife is armed
 * and then chops. The knife's completion listener counts the chop and calls back into the
 * controller, which drops, flings and swaps the pieces before the next turn or the hand-off. Most
 * checks therefore depend on the time elapsed since that completion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "flavour/CutController.h"
#include "flavour/FlavourTestSupport.h"
#include "flavour/KnifeHandler.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Log.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

const Vec2 kSpot{0.6f, -0.6f};
const Vec2 kKnifeRest{1.4f, 0.6f};
constexpr float kChopY = -0.7f;

void ExpectNear(Vec3 got, Vec3 want, const std::string& what, float tolerance = 1e-3f) {
  EXPECT_NEAR(got.x, want.x, tolerance) << what;
  EXPECT_NEAR(got.y, want.y, tolerance) << what;
  EXPECT_NEAR(got.z, want.z, tolerance) << what;
}

// The cutting scene built as its file builds it: strawberries with held-still pieces and an inactive slice, the
// knife hidden with its script off, and the knife's completion both disarming it and running the cut.
class CutScene : public testing::FlavourFixture {
 protected:
  CutScene() : FlavourFixture("1.StrawberryCut") {
    tray = &Object("CuttingTray", {0, -1.75f, 0});
    // The board's top is at -1.35 + 0.1 = -1.25, while a full-size half on the spot has its bottom
    // at -0.6 - 0.4 = -1.0, so released pieces have a short drop before they land.
    Object("Board", {0, -1.35f, 0}).AddComponent<BoxCollider2D>().size = {9, 0.2f};
    MakeKnife();
    // The controller stays inactive so that a test can fill the row before Begin starts it.
    controllerObject = &Hidden("CutController");
    cut = &controllerObject->AddComponent<CutController>();
    cut->StarwberryPos = kSpot;
    cut->KnifePos = kKnifeRest;
    cut->Knife = knife;
    cut->CuttingTray = tray;
    cut->EnterSound = &Sound("swoosh");
  }

  // The trace belongs to the fixture's engine but the log outlives a test, so it is detached here,
  // before the base class destroys the engine.
  ~CutScene() override { Log::AttachTrace(nullptr); }

  void MakeKnife() {
    knifeObject = &Hidden("Knife", {8, 2.2f, 0});
    knifeObject->transform.localEulerAngles = {0, 0, 25};
    auto& box = knifeObject->AddComponent<BoxCollider2D>();
    box.size = {3.8f, 1.1f};
    box.isTrigger = true;
    box.SetEnabled(false);
    knife = &knifeObject->AddComponent<KnifeHandler>();
    // Script, collider and hint all start off, so a tap does nothing until the controller has
    // brought the knife in and enabled the script.
    knife->SetEnabled(false);
    knife->Indi = &Hidden("Hint", {1, -0.9f, 0}, knifeObject);
    knife->Y_Val = kChopY;
    knife->_col = &box;
    knife->KnifeSound = &Sound("chop");
    // The count goes up before the cut runs, and the script is off by the time the controller
    // takes over, so the controller has to enable it again for the next strawberry.
    knife->OnComplete.AddListener([this] {
      ++chops;
      knife->SetEnabled(false);
      cut->OnKnife_Comp();
    });
  }

  // A strawberry in the row: two pieces with held-still bodies, the slice at index 2, then any extra bodies.
  GameObject& Strawberry(const std::string& name, float x, int extraBodies = 0) {
    GameObject& s = Object(name, {x, -0.8f, 0});
    s.transform.localEulerAngles = {0, 0, 10};
    s.transform.localScale = {0.8f, 0.8f, 0.8f};
    // Creation order matters: the first body is the one flung, and the second is the one replaced
    // by the slice.
    Piece(s, "RightHalf", 0.24f);
    Piece(s, "LeftHalf", -0.24f);
    Hidden("Slice", {}, &s);
    // Crumb0 sits at 0.9 and so spans 0.5 to 1.3, clear of the halves, whose tops are at 0.4; each
    // further one is a unit higher.
    for (int i = 0; i < extraBodies; ++i) Piece(s, "Crumb" + std::to_string(i), 0, 0.9f + i);
    cut->Strawberries.emplace_back(&s);
    return s;
  }
  void Piece(GameObject& strawberry, const std::string& name, float x, float y = 0) {
    GameObject& p = Object(name, {x, y, 0}, &strawberry);
    p.AddComponent<BoxCollider2D>().size = {0.36f, 0.8f};
    // Kinematic bodies ignore gravity, so a piece hangs in place until the cut makes it dynamic.
    p.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
  }
  Rigidbody2D& Body(GameObject& strawberry, const std::string& piece) {
    return *strawberry.Child(piece)->GetComponent<Rigidbody2D>();
  }

  void Begin() {
    controllerObject->SetActive(true);
    Frames(1);
  }
  // From the start of a strawberry's turn until the knife is armed above it.
  void UntilArmed() { Seconds(0.7); }
  void TapKnife() {
    PressAt(Aim(*knifeObject));
    ReleaseAt(Aim(*knifeObject));
  }
  bool Armed() const { return knife->_col->enabled() && knife->Indi->activeSelf(); }
  // Steps frames until done() holds, for at most the given seconds; returns the seconds it took, or -1.
  template <class F>
  double StepUntil(F done, double seconds) {
    // The condition is tested before each step, so one that already holds returns 0, and callers
    // must treat only a negative result as a timeout.
    for (int i = 0; i <= FramesFor(seconds); ++i) {
      if (done()) return i * kDt;
      Frames(1);
    }
    return -1;
  }
  // Taps the knife and steps to the frame its completion is raised.
  double Chop() {
    int before = chops;
    TapKnife();
    double took = StepUntil([&] { return chops > before; }, 1);
    // The press and the release take a frame each before the stepping starts, hence the two added
    // frames. They also keep a success above zero, which the callers' check relies on.
    return took < 0 ? took : took + 2 * kDt;
  }

  GameObject* tray = nullptr;
  GameObject* knifeObject = nullptr;
  GameObject* controllerObject = nullptr;
  KnifeHandler* knife = nullptr;
  CutController* cut = nullptr;
  int chops = 0;
};

TEST_F(CutScene, AnEmptyRowLeavesAtOnceWithTheTrayAndHandsOffToBlending) {
  // The flag is static and outlives a scene, so it is set first to make the clearing visible.
  AdTimer::ADShow = true;
  knifeObject->SetActive(true);
  Begin();
  EXPECT_FALSE(AdTimer::ADShow) << "cleared at scene start";
  // Stopping one frame short of the half second and then stepping once pins the hand-off to a
  // single frame.
  Frames(FramesFor(0.5) - 1);
  EXPECT_TRUE(opened.empty()) << "the hand-off waits for the tray";
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "2.StrawberryBlend");
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
  EXPECT_FALSE(AdTimer::ADShow) << "no interstitial is due after cutting";
  ExpectNear(knifeObject->transform.localPosition, {10, 2, 0}, "the knife hopped away");
  EXPECT_FLOAT_EQ(tray->transform.localPosition.x, -10);
}

TEST_F(CutScene, EachStrawberryHopsOntoTheSpotAndTheKnifeArmsAtItsRest) {
  GameObject& first = Strawberry("Strawberry1", -3);
  Begin();
  Seconds(0.65);
  EXPECT_TRUE(knifeObject->activeSelf()) << "the knife came in";
  EXPECT_FALSE(Armed()) << "its script is enabled only once it is in place";
  ExpectNear(first.transform.position(), {kSpot.x, kSpot.y, 0}, "strawberry on the spot");
  ExpectNear(first.transform.localScale, {1, 1, 1}, "strawberry full size");
  EXPECT_NEAR(first.transform.eulerAngles().z, 0, 1e-2);
  Frames(3);
  EXPECT_TRUE(Armed());
  ExpectNear(knifeObject->transform.position(), {kKnifeRest.x, kKnifeRest.y, 0}, "knife at rest");
  EXPECT_NEAR(knifeObject->transform.eulerAngles().z, 0, 1e-2);
  EXPECT_TRUE(cut->EnterSound->IsPlaying());
}

TEST_F(CutScene, TheKnifeTakesOneTapAndReportsAsTheBladeReachesTheBottom) {
  Strawberry("Strawberry1", -3);
  Begin();
  UntilArmed();
  PressAt(Aim(*knifeObject));
  EXPECT_FALSE(Armed()) << "off in the handler that took the tap";
  EXPECT_TRUE(knife->KnifeSound->IsPlaying());
  ReleaseAt(Aim(*knifeObject));
  TapKnife();  // a second tap during the chop finds no touch area
  double took = StepUntil([&] { return chops > 0; }, 1);
  // Four frames had passed before the counting began: two presses and two releases.
  EXPECT_NEAR(took + 4 * kDt, 0.4, 1.5 * kDt) << "raised when the 0.4 s down-tilt ends";
  EXPECT_NEAR(knifeObject->transform.localPosition.y, kChopY, 0.05f) << "the knife has not started back up yet";
  Seconds(0.2);
  EXPECT_NEAR(knifeObject->transform.localPosition.y, kKnifeRest.y, 1e-3) << "back at the height it was armed at";
  ExpectNear(knifeObject->transform.localEulerAngles, {0, 0, 0}, "upright again", 1e-2f);
  // A second tap that had been queued rather than ignored would raise the count within this
  // second.
  Seconds(1);
  EXPECT_EQ(chops, 1);
}

TEST_F(CutScene, TheCutDropsThePiecesFlingsTheFirstAndSwapsTheSecondForItsSlice) {
  GameObject& first = Strawberry("Strawberry1", -3);
  GameObject& second = Strawberry("Strawberry2", -2);
  Rigidbody2D& flung = Body(first, "RightHalf");
  Rigidbody2D& swapped = Body(first, "LeftHalf");
  GameObject& slice = *first.Child("Slice");
  Begin();
  UntilArmed();
  ASSERT_GT(Chop(), 0);
  EXPECT_EQ(flung.bodyType(), BodyType::Dynamic);
  EXPECT_EQ(swapped.bodyType(), BodyType::Dynamic);
  EXPECT_EQ(Body(second, "RightHalf").bodyType(), BodyType::Kinematic) << "only the strawberry being cut";

  // The checks at 0.85 s and 0.9 s after the chop bracket the moment of the swap.
  Seconds(0.85);
  EXPECT_FALSE(slice.activeSelf());
  Seconds(0.05);
  EXPECT_TRUE(slice.activeSelf());
  EXPECT_FALSE(swapped.gameObject().activeSelf());
  ExpectNear(slice.transform.position(), swapped.gameObject().transform.position(), "slice where the piece lay");
  EXPECT_NEAR(flung.velocity().x, 0, 0.5f) << "not flung yet";

  // This makes 1.1 s since the chop. An impulse of 7 on 1 kg gives a speed of 7, and the bound of
  // 5 leaves room for losses.
  Seconds(0.2);
  EXPECT_GT(flung.velocity().x, 5) << "an impulse of 7 on a body of 1 kg";
  EXPECT_LE(std::abs(flung.angularVelocity()), 300);
  EXPECT_NE(flung.angularVelocity(), 0);
  float knifeX = kKnifeRest.x;
  Seconds(0.2);
  ExpectNear(first.transform.localScale, {0.7f, 0.7f, 0.7f}, "the cut strawberry shrinks");
  Seconds(0.2);
  EXPECT_NEAR(knifeObject->transform.localPosition.x, knifeX + 1, 1e-3) << "two restart loops end at x + 1";
  EXPECT_NEAR(knifeObject->transform.eulerAngles().z, -12, 1e-2);
  Vec3 before = second.transform.position();
  Frames(3);
  EXPECT_NE(second.transform.position().x, before.x) << "the next strawberry is on its way";
}

TEST_F(CutScene, ExtraBodiesFallWithTheRestButAreNeitherFlungNorSwapped) {
  GameObject& s = Strawberry("Strawberry1", -3, 1);
  Rigidbody2D& extra = Body(s, "Crumb0");
  Begin();
  UntilArmed();
  ASSERT_GT(Chop(), 0);
  EXPECT_EQ(extra.bodyType(), BodyType::Dynamic);
  // Past both the swap at 0.9 s and the fling at 1.1 s, so an extra body that was going to be
  // hidden or flung would show it by now.
  Seconds(1.15);
  EXPECT_TRUE(extra.gameObject().activeSelf());
  EXPECT_NEAR(extra.velocity().x, 0, 1);
  EXPECT_GT(Body(s, "RightHalf").velocity().x, 5);
}

TEST_F(CutScene, AStrawberryMissingItsSliceOrSecondPieceIsReportedAndPlayGoesOn) {
  // Log lines reach the trace text only while the trace is attached; the fixture's destructor
  // detaches it.
  Log::AttachTrace(&engine.trace);
  GameObject& broken = Object("Broken", {-3, -0.8f, 0});
  // With a single child there is neither a second body to swap nor a slice to show.
  Piece(broken, "OnlyHalf", 0);
  cut->Strawberries.emplace_back(&broken);
  GameObject& next = Strawberry("Strawberry2", -2);
  Begin();
  UntilArmed();
  ASSERT_GT(Chop(), 0);
  EXPECT_NE(traceText.str().find("strawberry Broken needs a slice"), std::string::npos);
  Seconds(1.2);
  EXPECT_GT(Body(broken, "OnlyHalf").velocity().x, 5) << "its one piece is still flung";
  ASSERT_GE(StepUntil([&] { return Armed(); }, 3), 0) << "the next strawberry comes";
  ASSERT_GT(Chop(), 0);
  Seconds(1.1);
  EXPECT_TRUE(next.Child("Slice")->activeSelf());
}

TEST_F(CutScene, EveryStrawberryIsCutInTurnThenTheTrayCarriesThemOut) {
  std::vector<GameObject*> row{&Strawberry("Strawberry1", -3), &Strawberry("Strawberry2", -2)};
  Begin();
  for (size_t i = 0; i < row.size(); ++i) {
    SCOPED_TRACE("strawberry " + std::to_string(i + 1));
    ASSERT_GE(StepUntil([&] { return Armed(); }, 3), 0) << "the knife is armed again for every strawberry";
    ASSERT_GT(Chop(), 0);
  }
  double left = StepUntil([&] { return !opened.empty(); }, 3);
  // Counted from the last chop: 0.9 s to the swap, 0.2 s to the fling, 0.3 s to finish the cut and
  // 0.5 s for the tray, 1.9 s in all.
  EXPECT_NEAR(left, 0.9 + 0.2 + 0.3 + 0.5, 2 * kDt) << "the cut, then the tray's half second";
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"});
  EXPECT_EQ(SplashObj::LoadScene, "2.StrawberryBlend");
  for (GameObject* s : row) {
    // As children of the tray the strawberries move with it when it slides out to -10.
    EXPECT_EQ(s->parent(), tray) << s->name;
    EXPECT_TRUE(s->Child("Slice")->activeSelf()) << s->name;
  }
  EXPECT_FLOAT_EQ(tray->transform.localPosition.x, -10);
}

}  // namespace
}  // namespace cakery
