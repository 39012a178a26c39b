/*
 * Drives the knife's drag with queued finger input and checks where the knife stands and at what
 * sorting order it is drawn. A test builds the knife under an offset holder, then presses, moves
 * and releases at world points; these three helpers step one frame apiece, so their effect can be
 * read right after the call. Releasing starts a timed flight home, which the tests sample halfway,
 * after landing, and when a new press or the drag's removal cuts in.
 */
#include <gtest/gtest.h>

#include <string>

#include "decoration/CreamKnifeDrag.h"
#include "decoration/CreamTestSupport.h"
#include "platform/core/Collider2D.h"
#include "platform/core/SpriteRenderer.h"

namespace cakery {
namespace {

using testing::ExpectNear;

constexpr int kKnifeOrder = 8;
// In world space this is (1, 0, 0) + (2, 1, -1) = (3, 1, -1), which is why the presses at (3, 1,
// 0) hit the knife's centre.
const Vec3 kRest{2, 1, -1};  // local to the holder, which sits at (1, 0, 0)

// The knife as the cream scene hands it over: under a holder, with its sprite, a touch area and the blade cream as
// its first child; the drag starts with the next frame.
class KnifeDrag : public testing::CreamFixture {
 protected:
  enum class Blade { WithSprite, WithoutSprite, None };

  // Sets bladeSprite in the WithSprite case and leaves it untouched otherwise, so a test that
  // builds more than once has to clear it first.
  void Build(Blade blade = Blade::WithSprite) {
    GameObject& holder = Object("Holder", {1, 0, 0});
    knife = &Object("Knife", kRest, &holder);
    sprite = &knife->AddComponent<SpriteRenderer>();
    sprite->sortingOrder = kKnifeOrder;
    knife->AddComponent<BoxCollider2D>().size = {2, 0.6f};
    if (blade != Blade::None) {
      GameObject& cream = Object("BladeCream", {-0.5f, 0.1f, 0}, knife);
      if (blade == Blade::WithSprite) {
        bladeSprite = &cream.AddComponent<SpriteRenderer>();
        bladeSprite->sortingOrder = kKnifeOrder + 1;
      }
    }
    drag = &knife->AddComponent<CreamKnifeDrag>();
    Frames(1);
  }
  Vec3 World() const { return knife->transform.position(); }

  GameObject* knife = nullptr;
  SpriteRenderer* sprite = nullptr;
  SpriteRenderer* bladeSprite = nullptr;
  CreamKnifeDrag* drag = nullptr;
};

TEST_F(KnifeDrag, TheKnifeKeepsItsDistanceFromTheFingerAndItsDepth) {
  Build();
  // The 2 by 0.6 touch area spans x 2 to 4 and y 0.7 to 1.3 here.
  const Vec3 grip{3.4f, 0.8f, 0};  // off the knife's centre at (3, 1), within its touch area
  PressAt(grip);
  ExpectNear(drag->Offset(), Vec3{-0.4f, 0.2f, -1}, 1e-4f, "offset = knife - finger");
  for (Vec3 finger : {Vec3{0, 0, 0}, Vec3{-2.5f, -1.5f, 0}, Vec3{1, 2, 0}}) {
    MoveTo(finger);
    ExpectNear(World(), finger + Vec3{-0.4f, 0.2f, -1}, 1e-4f, "following the finger");
  }
  Frames(5);
  ExpectNear(World(), Vec3{0.6f, 2.2f, -1}, 1e-4f, "a resting finger holds it still");
}

TEST_F(KnifeDrag, LettingGoSendsItBackToItsRestingPlaceIn0_3s) {
  Build();
  PressAt({3, 1, 0});
  MoveTo({-3, -2, 0});
  ReleaseAt({-3, -2, 0});
  Seconds(0.15);
  EXPECT_GT((knife->transform.localPosition - kRest).Length(), 0.5f) << "still flying back";
  EXPECT_EQ(sprite->sortingOrder, CreamKnifeDrag::kHeldOrder) << "drawn above the cake until it lands";
  Seconds(0.15);
  EXPECT_EQ(knife->transform.localPosition, kRest) << "exactly its resting place";
  EXPECT_EQ(sprite->sortingOrder, kKnifeOrder);
  EXPECT_EQ(bladeSprite->sortingOrder, kKnifeOrder + 1);
}

TEST_F(KnifeDrag, APressBeforeItLandsTakesItFromWhereItIsWithANewOffset) {
  Build();
  PressAt({3, 1, 0});
  MoveTo({-3, -2, 0});
  ReleaseAt({-3, -2, 0});
  Frames(6);
  Vec3 caught = World();
  // Guards the premise: had the knife already landed, the rest of the test would prove nothing
  // about interrupting a flight.
  ASSERT_GT((caught - (kRest + Vec3{1, 0, 0})).Length(), 0.5f) << "caught in mid-flight";
  Vec3 finger{caught.x + 0.3f, caught.y, 0};
  PressAt(finger);
  ExpectNear(drag->Offset(), Vec3{-0.3f, 0, -1}, 1e-3f, "measured afresh at the new press");
  ExpectNear(World(), caught, 1e-3f, "the flight back no longer pulls it");
  // Longer than the 0.3 s flight, so a flight still running would have carried the knife home by
  // now.
  Seconds(0.5);
  ExpectNear(World(), caught, 1e-3f, "still held where it was caught");
  EXPECT_EQ(sprite->sortingOrder, CreamKnifeDrag::kHeldOrder);
}

TEST_F(KnifeDrag, OnlyTheSpritesThereAreAreRaisedAndRestored) {
  struct Case {
    const char* name;
    Blade blade;
  };
  for (const Case& c : {Case{"blade cream with a sprite", Blade::WithSprite},
                        Case{"first child without a sprite", Blade::WithoutSprite}, Case{"no child", Blade::None}}) {
    SCOPED_TRACE(c.name);
    OpenEmptyScene();
    // Would otherwise still point at the previous case's sprite, whose scene has just been
    // replaced.
    bladeSprite = nullptr;
    Build(c.blade);
    PressAt({3, 1, 0});
    EXPECT_EQ(sprite->sortingOrder, CreamKnifeDrag::kHeldOrder);
    if (bladeSprite) {
      // The blade keeps its one-step lead over the knife, 8 and 9 becoming kHeldOrder and
      // kHeldOrder + 1, so the cream stays drawn on top.
      EXPECT_EQ(bladeSprite->sortingOrder, CreamKnifeDrag::kHeldOrder + 1);
    }
    ReleaseAt({3, 1, 0});
    Seconds(0.4);
    EXPECT_EQ(sprite->sortingOrder, kKnifeOrder);
    if (bladeSprite) {
      EXPECT_EQ(bladeSprite->sortingOrder, kKnifeOrder + 1);
    }
  }
}

TEST_F(KnifeDrag, OnceTakenOffTheKnifeNoLongerFollowsTheFinger) {
  Build();
  drag->OnEnableFalse();
  Frames(1);
  EXPECT_FALSE(knife->GetComponent<CreamKnifeDrag>());
  Vec3 before = World();
  PressAt({3, 1, 0});
  MoveTo({-2, -2, 0});
  ReleaseAt({-2, -2, 0});
  Seconds(0.5);
  ExpectNear(World(), before, 1e-6f, "left where it was");
}

TEST_F(KnifeDrag, TakenOffWhileFlyingBackItLandsWithoutTouchingTheSortingOrders) {
  Build();
  PressAt({3, 1, 0});
  MoveTo({-3, -2, 0});
  ReleaseAt({-3, -2, 0});
  drag->OnEnableFalse();
  Seconds(0.5);
  EXPECT_FALSE(knife->GetComponent<CreamKnifeDrag>());
  EXPECT_EQ(knife->transform.localPosition, kRest) << "the flight itself finishes";
  // The flight moves the knife without the drag, but putting the orders back is the drag's part,
  // so the knife stays raised after landing.
  EXPECT_EQ(sprite->sortingOrder, CreamKnifeDrag::kHeldOrder) << "nothing of the removed drag runs";
}

}  // namespace
}  // namespace cakery
