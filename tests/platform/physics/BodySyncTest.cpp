#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixture.h"

namespace cakery::body_sync_test {
namespace {

using Strings = std::vector<std::string>;

class BodySyncTest : public testing::PhysicsFixture {};

// A piece rests on a floor; then something moves the floor 3 units down by way of its object, an object above
// it, its collider or its place on a body. The piece falls to the floor where it now is; a piece resting on a
// floor of its own far away is not touched at all.
TEST_F(BodySyncTest, AFloorMovedAnyWayTakesItsBodyAlongAndNothingElseMoves) {
  const struct {
    const char* name;
    bool standIsBody;
    std::function<void(GameObject& counter, GameObject& stand, GameObject& floor)> move;
  } moves[] = {
      {"its own placement", false,
       [](GameObject&, GameObject&, GameObject& floor) { floor.transform.localPosition.y = -3; }},
      {"its parent's placement", false,
       [](GameObject&, GameObject& stand, GameObject&) { stand.transform.localPosition.y = -3; }},
      {"its grandparent's placement", false,
       [](GameObject& counter, GameObject&, GameObject&) { counter.transform.localPosition.y = -3; }},
      {"its collider's offset", false,
       [](GameObject&, GameObject&, GameObject& floor) { floor.GetComponent<BoxCollider2D>()->offset.y = -3; }},
      {"its place on a kinematic body", true,
       [](GameObject&, GameObject&, GameObject& floor) { floor.transform.localPosition.y = -3; }},
  };
  for (const auto& [name, standIsBody, move] : moves) {
    SCOPED_TRACE(name);
    OpenEmptyScene(name);
    GameObject& counter = Object("Counter");
    GameObject& stand = Object("Stand", {}, &counter);
    if (standIsBody) stand.AddComponent<Rigidbody2D>().SetBodyType(BodyType::Kinematic);
    GameObject& floor = Solid("Floor", {0, 0, 0}, {20, 1}, &stand);
    GameObject& piece = Piece("Piece", {0, 2, 0});
    Solid("FarFloor", {40, 0, 0}, {4, 1});
    GameObject& far = Piece("FarPiece", {40, 2, 0});
    Frames(90);
    ASSERT_NEAR(At(piece).y, 0.75f, kRestTolerance);
    const Vec3 farRest = At(far);
    const Strings farHeard = Heard(far);

    move(counter, stand, floor);
    Frames(90);
    EXPECT_NEAR(At(piece).y, -2.25f, kRestTolerance);
    EXPECT_EQ(Heard(piece), (Strings{"collision:Floor", "collision:Floor"}));
    EXPECT_EQ(At(far).x, farRest.x);
    EXPECT_EQ(At(far).y, farRest.y);
    EXPECT_EQ(Heard(far), farHeard);
  }
}

// A body below a moving object is carried with it, even when its own placement never changes.
TEST_F(BodySyncTest, ABodyUnderAMovedParentIsCarriedAlong) {
  GameObject& tray = Object("Tray");
  GameObject& piece = Piece("Piece", {0, 2, 0});
  piece.SetParent(&tray);
  Body(piece).SetGravityScale(0);
  GameObject& gate = Solid("Gate", {6, 2, 0}, {1, 1});
  gate.GetComponent<BoxCollider2D>()->isTrigger = true;
  Frames(5);
  EXPECT_TRUE(Heard(gate).empty());

  tray.transform.localPosition.x = 6;
  Frames(5);
  EXPECT_EQ(Heard(gate), Strings{"trigger:Piece"});
  EXPECT_NEAR(At(piece).x, 6, 1e-4);
}

// Moved under a rigid body, a lone collider becomes part of it; given a rigid body, a lone collider starts to fall.
TEST_F(BodySyncTest, CollidersJoinTheBodyTheyAreMovedUnderAndObjectsGivenABodyFall) {
  Floor();
  GameObject& cart = Piece("Cart", {0, 3, 0});
  GameObject& plank = Solid("Plank", {2, 3, 0}, {1, 0.2f});
  GameObject& crate = Solid("Crate", {-5, 3, 0}, {0.5f, 0.5f});
  Frames(2);
  EXPECT_EQ(engine.physics().BodyCount(), 4);

  plank.SetParent(&cart);
  crate.AddComponent<Rigidbody2D>();
  Frames(120);
  EXPECT_EQ(engine.physics().BodyCount(), 3) << "the plank is part of the cart's body";
  EXPECT_LT(At(plank).y, 1.5f) << "carried down with the cart";
  EXPECT_NEAR(At(crate).y, 0.75f, kRestTolerance) << "given a body, it falls to the floor";
}

}  // namespace
}  // namespace cakery::body_sync_test
