/*
 * Checks the creaming step of the doll cake and its passage into the cutting step, with both modes
 * built side by side in one scene. A DollCreamOnCake brings in plate, bowl and knife, gives the
 * knife a drag component once it rests, and after OnComplete sends the knife off, drops the second
 * layer and swaps the modes. One test walks a table of moments in time order; the others cover a
 * cream that takes long and one finished during the entry. OnComplete is called directly, in place
 * of the player's spreading.
 */
#include <gtest/gtest.h>

#include <string>

#include "decoration/CreamKnifeDrag.h"
#include "decoration/CreamTestSupport.h"
#include "decoration/DollCakeCut.h"
#include "decoration/DollCreamOnCake.h"
#include "flow/SplashObj.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"

namespace cakery {
namespace {

using testing::ExpectNear;

// Off the origin so that local and world places differ: resting 2.11 along from here, the knife
// stands at world (3.11, 1, 0).
const Vec3 kDollKnifeHolder{1, 1, 0};
constexpr double kDollEntrySeconds = 2.8;

// The creaming mode as the scene lays it out, with the cutting mode waiting inactive beside it: the plate off to
// the left, the bowl off to the right, the knife under its holder, the second layer high above the plate.
class DollCreamScene : public testing::CreamFixture {
 protected:
  DollCreamScene() {
    creaming = &Object("CreamingMode");
    plate = &Object("Plate", {-10, -1, 0}, creaming);
    GameObject& layerSpot = Object("LayerSpot", {0, -3, 0}, plate);
    // The 9 counts from LayerSpot, itself 3 below the plate, so the layer starts 6 above the
    // plate.
    layer2 = &Object("CakeBake2", {0, 9, 0}, &layerSpot);
    layer2->SetActive(false);
    GameObject& bowlSpot = Object("BowlSpot", {4, -1, 0}, creaming);
    bowl = &Object("CreamBowl", {10, 2.54f, 0}, &bowlSpot);
    holder = &Object("KnifeHolder", kDollKnifeHolder, creaming);
    knife = &Object("Knife", {5, 0.5f, 0}, holder);
    knife->AddComponent<SpriteRenderer>().sortingOrder = 8;
    knife->AddComponent<BoxCollider2D>().size = {2, 0.6f};
    blade = &Object("CreamKnife", {-0.5f, 0.1f, 0}, knife);
    blade->transform.localScale = {0, 0, 0};
    controller = &creaming->AddComponent<DollCreamOnCake>();
    controller->CreamBowl = bowl;
    controller->Knife = knife;
    controller->CreamKnife = blade;
    controller->Plate = plate;
    controller->CakeBake2 = layer2;
    controller->CreamingMode = creaming;
    layerSound = &Sound("pop");
    layerSound->loop = false;
    controller->LayerSound = layerSound;

    cutting = &Object("CuttingMode");
    // Switched off before the DollCakeCut is added, so that its entry cannot begin until the
    // controller switches the mode on; until then plate2 has to stay at x 12.
    cutting->SetActive(false);
    plate2 = &Object("Plate2", {12, 0, 0}, cutting);
    cutKnife = &Object("CutKnife", {9, 2.4f, 0}, cutting);
    DollCakeCut& cut = cutting->AddComponent<DollCakeCut>();
    cut.Plate2 = plate2;
    cut.Knife = cutKnife;
    cut.UpperPart = &Object("UpperPart", {0, 1, 0}, plate2);
    cut.CutIndi = &Object("CutIndi", {}, cutting);
    cut.KnifeIndi = &Object("KnifeIndi", {}, cutting);
    cut.CutIndi->SetActive(false);
    cut.KnifeIndi->SetActive(false);
    cut.KnifeCol = &cutKnife->AddComponent<BoxCollider2D>();
    cut.KnifeCol->SetEnabled(false);
    cut.KnifeAnim = &cutKnife->AddComponent<TransformAnimator>();
    cut.KnifeAnim->SetEnabled(false);
    cut.EnterSound = &Sound("swoosh");
    cut.CutSound = &Sound("chop");
    controller->CuttingMode = cutting;
  }
  void RunTo(double seconds) {
    while (engine.SceneTime() + 1e-9 < seconds) Frames(1);
  }

 public:  // the moments' checks look at the scene's parts
  // A check takes a DollCreamScene&, and C++ gives a derived test class no protected access
  // through a reference to its base, so these have to be public.
  GameObject* creaming = nullptr;
  GameObject* cutting = nullptr;
  GameObject* plate = nullptr;
  GameObject* layer2 = nullptr;
  GameObject* bowl = nullptr;
  GameObject* holder = nullptr;
  GameObject* knife = nullptr;
  GameObject* blade = nullptr;
  GameObject* plate2 = nullptr;
  GameObject* cutKnife = nullptr;
  SoundSource* layerSound = nullptr;
  DollCreamOnCake* controller = nullptr;
};

// What the creaming looks like at a moment, counted from the scene start (entry) or from the completion (exit).
struct CreamMoment {
  const char* what;
  // False counts from scene time 0, true from the scene time at which the test called OnComplete.
  bool fromCompletion;
  double at;
  // A plain function pointer, so the lambdas capture nothing and reach the scene through the
  // argument.
  void (*check)(DollCreamScene&);
};

TEST_F(DollCreamScene, TheCreamingEntersAndLeavesAtItsMoments) {
  // Rows must stay in time order with the entry rows first: RunTo cannot go back, and the first
  // completion row triggers OnComplete.
  const CreamMoment moments[] = {
      {"the plate in, silently", false, 0.5,
       [](DollCreamScene& s) {
         EXPECT_EQ(s.plate->transform.localPosition, (Vec3{0, -1, 0}));
         EXPECT_FALSE(s.layerSound->IsPlaying());
       }},
      {"the bowl in", false, 0.9,
       [](DollCreamScene& s) { ExpectNear(s.bowl->transform.localPosition, Vec3{0, 2.54f, 0}, 1e-5f, "bowl"); }},
      {"the knife full of cream at the bowl", false, 2.2,
       [](DollCreamScene& s) {
         EXPECT_FLOAT_EQ(s.knife->transform.localPosition.x, 4.15f);
         EXPECT_EQ(s.blade->transform.localScale, (Vec3{1, 1, 1}));
         EXPECT_EQ(s.controller->KnifeDrag(), nullptr);
       }},
      {"the knife handed over at its resting place", false, kDollEntrySeconds,
       [](DollCreamScene& s) {
         // Outside the test body a failed ASSERT only leaves this lambda; the later moments are
         // still checked.
         ASSERT_NE(s.controller->KnifeDrag(), nullptr);
         // The knife has been taken out from under its holder, so its resting place is compared in
         // world space.
         EXPECT_TRUE(s.knife->parent()->IsRoot());
         ExpectNear(s.knife->transform.position(), kDollKnifeHolder + Vec3{2.11f, 0, 0}, 1e-4f, "rest");
       }},
      {"the bowl sliding away level, not hopping", false, kDollEntrySeconds + 0.25,
       [](DollCreamScene& s) {
         EXPECT_GT(s.bowl->transform.localPosition.x, 0.5f);
         EXPECT_LT(s.bowl->transform.localPosition.x, 10);
         EXPECT_FLOAT_EQ(s.bowl->transform.localPosition.y, 2.54f);
       }},
      {"the knife still at rest after the cream is done", true, 0.48,
       [](DollCreamScene& s) {
         ExpectNear(s.knife->transform.position(), kDollKnifeHolder + Vec3{2.11f, 0, 0}, 1e-4f, "rest");
         EXPECT_FALSE(s.layer2->activeSelf());
       }},
      {"the knife gone, the second layer dropping", true, 1.02,
       [](DollCreamScene& s) {
         ExpectNear(s.knife->transform.localPosition, Vec3{10, 2.54f, 0}, 1e-4f, "knife");
         EXPECT_TRUE(s.layer2->activeSelf());
         EXPECT_LT(s.layer2->transform.localPosition.y, 9);
         EXPECT_TRUE(s.layerSound->IsPlaying());
       }},
      {"the second layer on the cream, the plate still in", true, 1.75,
       [](DollCreamScene& s) {
         EXPECT_FLOAT_EQ(s.layer2->transform.localPosition.y, DollCreamOnCake::kLayerLandY);
         EXPECT_EQ(s.plate->transform.localPosition.x, 0);
         EXPECT_TRUE(s.creaming->activeSelf());
       }},
      {"the plate out to the left, the cutting begun", true, 2.3 + 1.0 / 60,
       [](DollCreamScene& s) {
         EXPECT_EQ(s.plate->transform.localPosition.x, DollCreamOnCake::kPlateOutX);
         EXPECT_FALSE(s.creaming->activeSelf());
         EXPECT_TRUE(s.cutting->activeSelf());
         EXPECT_LT(s.plate2->transform.localPosition.x, 12) << "the cutting plate on its way in";
       }},
  };
  double completedAt = -1;
  for (const CreamMoment& m : moments) {
    SCOPED_TRACE(m.what);
    // The completion falls where the last entry row left off, at about 3.05 s, so the final row
    // looks at 3.05 + 2.3 plus one frame, about 5.37 s. The negative start value of completedAt
    // makes this run once.
    if (m.fromCompletion && completedAt < 0) {
      controller->OnComplete();
      completedAt = engine.SceneTime();
      EXPECT_EQ(controller->KnifeDrag(), nullptr) << "the knife stops following the finger";
    }
    RunTo((m.fromCompletion ? completedAt : 0) + m.at);
    m.check(*this);
  }
  EXPECT_TRUE(opened.empty()) << "no hand-off from the creaming";
}

TEST_F(DollCreamScene, TheCuttingWaitsUntilTheCreamingIsOver) {
  RunTo(kDollEntrySeconds + 5);
  EXPECT_FALSE(cutting->activeSelf()) << "the player has not finished the cream";
  EXPECT_EQ(plate2->transform.localPosition.x, 12);
  controller->OnComplete();
  // 2.25 s and 2.35 s bracket the swap, due 2.3 s after the completion; the further 1 s then
  // covers the cutting mode's own entry.
  Seconds(2.25);
  EXPECT_FALSE(cutting->activeSelf());
  Seconds(0.1);
  ASSERT_TRUE(cutting->activeSelf());
  Seconds(1.0);
  EXPECT_EQ(plate2->transform.localPosition.x, 0);
  ExpectNear(cutKnife->transform.localPosition, Vec3{1.3f, 2.4f, 0}, 1e-4f, "the cutting knife beside the cake");
  EXPECT_TRUE(cutting->GetComponent<DollCakeCut>()->KnifeCol->enabled());
}

TEST_F(DollCreamScene, ACreamFinishedDuringTheEntryStillDropsTheLayerOnceTheKnifeIsOut) {
  RunTo(1.0);
  controller->OnComplete();
  RunTo(kDollEntrySeconds);
  EXPECT_FALSE(knife->GetComponent<CreamKnifeDrag>()) << "never handed to the player";
  // The exit is given its 2.3 s from the end of the entry, not from the completion at 1.0 s: 2.8 +
  // 2.3 is 5.1 s, plus a frame.
  RunTo(kDollEntrySeconds + 2.3 + 1.0 / 60);
  EXPECT_TRUE(cutting->activeSelf());
  EXPECT_FALSE(creaming->activeSelf());
}

}  // namespace
}  // namespace cakery
