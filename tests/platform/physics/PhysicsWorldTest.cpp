/*
 * Drops boxes onto colliders through the engine's frame loop and checks where they rest, which
 * contacts each object hears and how many bodies the world holds. PhysicsFixture builds the
 * objects and its ContactLog records what they hear; bodies appear and move as frames are stepped,
 * so a test sets its scene, steps and then reads. Parameterised tests cover the fixed-step clock
 * and collider placement. The last test drops the same heap in two separate engines and asks for
 * exactly equal results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "PhysicsFixture.h"
#include "platform/core/Log.h"
#include "platform/physics/PhysicsWorld.h"

namespace cakery {
namespace {

using testing::ContactLog;
using Strings = std::vector<std::string>;

class PhysicsWorldTest : public testing::PhysicsFixture {};

TEST_F(PhysicsWorldTest, PiecesFallOntoTheFloorAndBothSidesHearTheCollision) {
  GameObject& floor = Floor();
  // Four units apart so that the two never touch, with start heights that settle the landing
  // order. Their depths differ from the floor's, which must not keep them from meeting it.
  GameObject& low = Piece("Low", {-2, 2, 3});
  GameObject& high = Piece("High", {2, 5, -1});
  Frames(31);  // half a second of game time
  // Dropped from rest: y = y0 - g t^2 / 2, give or take the fixed step.
  EXPECT_NEAR(At(high).y, 5 - 9.81f * 0.25f / 2, 0.06f);
  Frames(120);

  EXPECT_NEAR(At(low).y, 0.75f, kRestTolerance);
  EXPECT_NEAR(At(high).y, 0.75f, kRestTolerance);
  EXPECT_EQ(At(low).x, -2);
  EXPECT_EQ(At(low).z, 3) << "physics moves objects in the plane and keeps their depth";
  EXPECT_EQ(At(high).z, -1);
  EXPECT_EQ(Heard(low), Strings{"collision:Floor"});
  EXPECT_EQ(Heard(high), Strings{"collision:Floor"});
  EXPECT_EQ(Heard(floor), (Strings{"collision:Low", "collision:High"})) << "in the order they landed";
}

struct ClockCase {
  const char* name;
  double timeScale;
  double frameTime;
  int frames;
  long steps;
};
// GoogleTest finds this by argument-dependent lookup and prints the name for a failing case
// instead of the raw bytes of the struct.
void PrintTo(const ClockCase& c, std::ostream* os) { *os << c.name; }

// The leading :: matters: inside cakery, plain testing means cakery::testing. PhysicsFixture
// already brings the test base class, so only the parameter interface is added.
class PhysicsClockTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(PhysicsClockTest, FixedStepsFollowScaledGameTime) {
  const ClockCase& c = GetParam();
  GameObject& piece = Piece("Piece", {0, 10, 0});
  // Lets the piece get its body first; counting starts afterwards, so the steps measured belong to
  // the case alone.
  Frames(1);
  engine.time.timeScale = c.timeScale;
  long before = engine.physics().StepCount();
  for (int i = 0; i < c.frames; ++i) engine.Step(c.frameTime);
  EXPECT_EQ(engine.physics().StepCount() - before, c.steps);
  bool fell = At(piece).y < 10;
  EXPECT_EQ(fell, c.steps > 0) << "no step, no motion";
}

// 60 frames make 1 s, which is 50 steps of 0.02 s. Three frames of 1/200 s reach only 0.015 s,
// short of one step. A frame of 1/3 s has room for 16 steps, so the world's cap decides instead.
INSTANTIATE_TEST_SUITE_P(Clock, PhysicsClockTest,
                         ::testing::Values(ClockCase{"SixtyFramesMakeFiftySteps", 1, 1.0 / 60, 60, 50},
                                           ClockCase{"HalfSpeedHalvesThem", 0.5, 1.0 / 60, 60, 25},
                                           ClockCase{"TimeScaleZeroFreezes", 0, 1.0 / 60, 60, 0},
                                           ClockCase{"ShortFramesWaitForAWholeStep", 1, 1.0 / 200, 3, 0},
                                           ClockCase{"ASlowFrameIsCapped", 1, 1.0 / 3, 1,
                                                     PhysicsWorld::kMaxStepsPerFrame}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, ATriggerReportsWithoutStoppingTheBody) {
  GameObject& floor = Floor();
  // An L-shaped zone: the piece falls through its bar, which is made of more than one convex piece.
  GameObject& sensor = engine.CreateObject("Sensor");
  sensor.AddComponent<ContactLog>();
  auto& zone = sensor.AddComponent<PolygonCollider2D>();
  // The bar spans y 2 to 2.5 and the upright stands at the left, x -2 to -1.5. The piece at x = 0
  // meets the bar alone and starts with its lower edge at 3.75, clear of it.
  zone.points = {{-2, 2}, {2, 2}, {2, 2.5f}, {-1.5f, 2.5f}, {-1.5f, 4}, {-2, 4}};
  zone.isTrigger = true;
  GameObject& piece = Piece("Piece", {0, 4, 0});
  Frames(120);

  EXPECT_NEAR(At(piece).y, 0.75f, kRestTolerance) << "fell through the trigger onto the floor";
  // One trigger entry, although the zone is several convex pieces: contacts are told per pair of
  // objects rather than per piece.
  EXPECT_EQ(Heard(piece), (Strings{"trigger:Sensor", "collision:Floor"}));
  EXPECT_EQ(Heard(sensor), Strings{"trigger:Piece"});
  EXPECT_EQ(Heard(floor), Strings{"collision:Piece"});
}

struct GroundCase {
  const char* name;
  std::function<void(GameObject& ground)> shape;  // gives the ground object its collider and placement
  float restY;                                    // where a half-unit box dropped at x = 0 comes to rest
};
void PrintTo(const GroundCase& c, std::ostream* os) { *os << c.name; }

class PhysicsGroundTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(PhysicsGroundTest, ColliderShapesTakeTheirObjectsPlacement) {
  GameObject& ground = engine.CreateObject("Ground");
  GetParam().shape(ground);
  GameObject& piece = Piece("Piece", {0, 5, 0});
  Frames(150);
  EXPECT_NEAR(At(piece).y, GetParam().restY, kRestTolerance);
  EXPECT_NEAR(At(piece).x, 0, kRestTolerance);
  EXPECT_EQ(Heard(piece).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, PhysicsGroundTest,
                         ::testing::Values(GroundCase{"ScaledBox",
                                                      [](GameObject& g) {
                                                        g.AddComponent<BoxCollider2D>();
                                                        g.transform.localScale = {8, 0.5f, 1};
                                                      },
                                                      0.5f},
                                           GroundCase{"RotatedBox",
                                                      [](GameObject& g) {
                                                        // Turned on its side, the 8 becomes the width and
                                                        // the top lies at 0.5; without the turn it would be
                                                        // at 4.
                                                        g.AddComponent<BoxCollider2D>().size = {1, 8};
                                                        g.transform.localEulerAngles = {0, 0, 90};
                                                      },
                                                      0.75f},
                                           GroundCase{"OffsetBoxOnAChild",
                                                      [](GameObject& g) {
                                                        // The child's y of 1, the offset of 0.5 and half the
                                                        // height, 0.5, put the top at 2, so the box rests at
                                                        // 2.25.
                                                        GameObject& lip = g.AddChild("Lip");
                                                        lip.transform.localPosition = {0, 1, 0};
                                                        auto& box = lip.AddComponent<BoxCollider2D>();
                                                        box.size = {4, 1};
                                                        box.offset = {0, 0.5f};
                                                      },
                                                      2.25f},
                                           GroundCase{"ConcaveCupHoldsThePieceInside",
                                                      [](GameObject& g) {
                                                        // The inner floor is at y = 0.5. A convex hull of
                                                        // these points would close the cup and hold the
                                                        // piece up at 3.25.
                                                        g.AddComponent<PolygonCollider2D>().points = {
                                                            {-2, 0},      {2, 0},        {2, 3},     {1.5f, 3},
                                                            {1.5f, 0.5f}, {-1.5f, 0.5f}, {-1.5f, 3}, {-2, 3}};
                                                      },
                                                      0.75f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsWorldTest, AChildColliderOfABodyIsHeardOnBothObjects) {
  GameObject& floor = Floor();
  GameObject& cake = engine.CreateObject("Cake");
  cake.transform.localPosition = {0, 3, 0};
  cake.AddComponent<Rigidbody2D>();
  cake.AddComponent<ContactLog>();
  // It has no rigid body of its own, so the box becomes part of its parent's body.
  GameObject& base = Solid("Base", {0, -0.5f, 0}, {2, 0.5f}, &cake);
  Frames(120);

  EXPECT_NEAR(At(cake).y, 0.5f + 0.25f + 0.5f, kRestTolerance) << "the child collider rests, carrying its body";
  EXPECT_EQ(Heard(base), Strings{"collision:Floor"});
  EXPECT_EQ(Heard(cake), Strings{"collision:Floor"});
  // The floor is told of the object that carries the collider, not of the one with the body.
  EXPECT_EQ(Heard(floor), Strings{"collision:Base"});
}

TEST_F(PhysicsWorldTest, ADisabledColliderCollidesWithNothing) {
  GameObject& floor = Floor();
  GameObject& first = Piece("First", {0, 2, 0});
  Frames(90);
  ASSERT_NEAR(At(first).y, 0.75f, kRestTolerance);

  floor.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Frames(60);
  EXPECT_LT(At(first).y, -2) << "the floor let it through";

  // First is already below the floor by now, so only Second can land, and First hears no second
  // contact.
  floor.GetComponent<BoxCollider2D>()->SetEnabled(true);
  GameObject& second = Piece("Second", {3, 2, 0});
  Frames(90);
  EXPECT_NEAR(At(second).y, 0.75f, kRestTolerance) << "enabled again, the floor holds";
  EXPECT_EQ(Heard(floor), (Strings{"collision:First", "collision:Second"}));
  EXPECT_EQ(Heard(first), Strings{"collision:Floor"});
}

TEST_F(PhysicsWorldTest, AFloorMovedByAScriptCarriesItsBody) {
  GameObject& floor = Floor();
  GameObject& piece = Piece("Piece", {0, 2, 0});
  Frames(90);
  // The top drops from 0.5 to -2.5, leaving the piece in the air; landing again counts as a new
  // contact.
  floor.transform.localPosition = {0, -3, 0};
  Frames(90);
  EXPECT_NEAR(At(piece).y, -2.25f, kRestTolerance);
  EXPECT_EQ(Heard(piece), (Strings{"collision:Floor", "collision:Floor"}));
}

TEST_F(PhysicsWorldTest, BodiesComeAndGoWithTheirObjects) {
  Floor();
  GameObject& piece = Piece("Piece", {0, 4, 0});
  GameObject& doomed = Piece("Doomed", {3, 4, 0});
  Frames(2);
  EXPECT_EQ(engine.physics().BodyCount(), 3);

  piece.SetActive(false);
  Frames(20);
  EXPECT_EQ(engine.physics().BodyCount(), 2) << "a hidden object has no body";
  EXPECT_FALSE(Body(piece).HasBody());
  float heldAt = At(piece).y;
  Frames(20);
  EXPECT_EQ(At(piece).y, heldAt);

  piece.SetActive(true);
  engine.Destroy(doomed);
  Frames(120);
  // Again 2, but now the floor and the piece: one body came back and Doomed's went.
  EXPECT_EQ(engine.physics().BodyCount(), 2);
  EXPECT_NEAR(At(piece).y, 0.75f, kRestTolerance) << "shown again, it goes on falling";

  OpenEmptyScene("Next");
  Frames(1);
  EXPECT_EQ(engine.physics().BodyCount(), 0) << "a new scene starts with an empty world";
}

TEST_F(PhysicsWorldTest, AHandlerThatDestroysObjectsLeavesTheOthersTheirCalls) {
  GameObject& floor = Floor();
  Strings piecesHeard;
  for (std::string name : {"Left", "Right"}) {
    // Equal heights make both pieces land in one step, which puts both contacts in the same round
    // of calls.
    GameObject& piece = Piece(name, {name == "Left" ? -3.0f : 3.0f, 2, 0});
    // name is copied because the handler outlives this pass of the loop; piecesHeard lives until
    // the test ends, so a reference will do.
    piece.GetComponent<ContactLog>()->onContact = [&piecesHeard, name](const Collision2D& c) {
      piecesHeard.push_back(name + ":" + c.otherName);
    };
  }
  // Called for both pieces, so it asks to destroy the floor twice, the second time while that is
  // already pending.
  floor.GetComponent<ContactLog>()->onContact = [&](const Collision2D& c) {
    engine.Destroy(*c.other);
    engine.Destroy(floor);
  };
  Frames(60);

  // Both land in the same step; objects go at the end of the frame, so every side still hears its contact.
  std::sort(piecesHeard.begin(), piecesHeard.end());
  EXPECT_EQ(piecesHeard, (Strings{"Left:Floor", "Right:Floor"}));
  EXPECT_EQ(engine.Find("Left"), nullptr);
  EXPECT_EQ(engine.Find("Right"), nullptr);
  EXPECT_EQ(engine.Find("Floor"), nullptr);
  EXPECT_EQ(engine.physics().BodyCount(), 0);
}

// Drops a tumbling heap of rotated pieces and returns where each ended up.
std::vector<Vec3> TumbleHeap(Engine& engine) {
  engine.OpenScene(std::make_unique<Scene>("Heap"));
  GameObject& floor = engine.CreateObject("Floor");
  floor.AddComponent<BoxCollider2D>().size = {20, 1};
  std::vector<GameObject*> pieces;
  // Sideways offsets of at most 0.39 are less than a piece's 0.6 width, so the pieces fall on one
  // another. Starting turns of 0 to 187 degrees and spins of 0, 30 or 60 help them tumble.
  for (int i = 0; i < 12; ++i) {
    GameObject& p = engine.CreateObject("Piece" + std::to_string(i));
    p.transform.localPosition = {0.13f * static_cast<float>(i % 4), 1.5f + 0.7f * static_cast<float>(i), 0};
    p.transform.localEulerAngles = {0, 0, 17.0f * static_cast<float>(i)};
    p.AddComponent<BoxCollider2D>().size = {0.6f, 0.4f};
    p.AddComponent<Rigidbody2D>().SetAngularVelocity(30.0f * static_cast<float>(i % 3));
    pieces.push_back(&p);
  }
  for (int i = 0; i < 240; ++i) engine.Step(1.0 / 60);
  std::vector<Vec3> out;
  // Even entries of the result are positions and odd ones angles; the check for tumbling relies on
  // this order.
  for (GameObject* p : pieces) {
    out.push_back(p->transform.position());
    out.push_back(p->transform.localEulerAngles);
  }
  return out;
}

TEST(PhysicsDeterminismTest, TheSameDropEndsTheSameWayEveryTime) {
  Log::SetEcho(false);
  std::vector<Vec3> first, second;
  {
    Engine engine(false);
    first = TumbleHeap(engine);
  }
  {
    // If any result took its order from pointer values, the two runs could then differ and the
    // comparison would show it.
    std::vector<std::unique_ptr<int>> shuffle(37);  // other addresses for the second run's objects
    for (auto& p : shuffle) p = std::make_unique<int>(0);
    Engine engine(false);
    second = TumbleHeap(engine);
  }
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) EXPECT_EQ(first[i], second[i]) << "value " << i;
  bool tumbled = false;
  // Odd entries are the angles, and i / 2 is the piece: entry 7 belongs to piece 3, which started
  // at 51 degrees. Wrapping keeps a start of 187 and a reading of -173 from counting as a turn.
  for (size_t i = 1; i < first.size(); i += 2)
    tumbled |= std::abs(WrapDegrees(first[i].z - 17.0f * static_cast<float>(i / 2))) > 1;
  EXPECT_TRUE(tumbled) << "the heap should have moved for the comparison to mean anything";
}

}  // namespace
}  // namespace cakery
