/*
 * Checks how a rigid body answers to its type, mass, gravity scale, pushes, velocity and spin, set
 * from code or read from a scene file. Setters may be called before the first frame has made the
 * body, and what they ask for must still take hold then. Frame counts span whole or half seconds,
 * so that distances and angles can be compared directly with speeds. The scene tests go through
 * the class registry and the loader first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "PhysicsFixture.h"
#include "platform/physics/PhysicsClasses.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

namespace cakery {
namespace {

class Rigidbody2DTest : public testing::PhysicsFixture {};

TEST_F(Rigidbody2DTest, AKinematicBodyHoldsUntilSwitchedToDynamic) {
  GameObject& piece = Piece("Piece", {0, 3, 0}, BodyType::Kinematic);
  // Gravity must leave a kinematic body alone, so the height is compared exactly.
  Frames(30);
  EXPECT_EQ(At(piece).y, 3);

  // Switched while the body is live. It then falls from rest by 9.81 * 0.25 / 2 = 1.226 to about
  // 1.774, with no speed gathered during the kinematic time.
  Body(piece).SetBodyType(BodyType::Dynamic);
  Frames(30);  // half a second
  EXPECT_NEAR(At(piece).y, 3 - 9.81f * 0.25f / 2, 0.06f);
}

struct MotionCase {
  const char* name;
  BodyType type;
  float mass;
  // When true, push runs before the first frame, while there is no body yet to take it.
  bool beforeTheBodyExists;
  std::function<void(Rigidbody2D&)> push;
  Vec2 velocity;  // expected afterwards, in units per second
};
void PrintTo(const MotionCase& c, std::ostream* os) { *os << c.name; }

class Rigidbody2DMotionTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<MotionCase> {};

TEST_P(Rigidbody2DMotionTest, PushesChangeVelocityByTheirSizeOverTheMass) {
  const MotionCase& c = GetParam();
  GameObject& piece = Piece("Piece", {0, 0, 2}, c.type);
  Rigidbody2D& body = Body(piece);
  // Without gravity the velocity stays as the push left it, so it can still be read off a second
  // later.
  body.SetGravityScale(0);
  body.SetMass(c.mass);
  // The mass is set first, but an early impulse still has to wait for the body and then be divided
  // by that mass.
  if (c.beforeTheBodyExists) c.push(body);
  Frames(1);
  ASSERT_TRUE(body.HasBody());
  if (!c.beforeTheBodyExists) c.push(body);
  // Steps of 0.02 s add up to one second, so a piece starting at the origin ends at a position
  // equal in number to its velocity.
  Frames(60);  // one second: fifty steps

  EXPECT_NEAR(body.velocity().x, c.velocity.x, 1e-4f);
  EXPECT_NEAR(body.velocity().y, c.velocity.y, 1e-4f);
  EXPECT_NEAR(At(piece).x, c.velocity.x, 0.03f) << "moved for about a second";
  EXPECT_NEAR(At(piece).y, c.velocity.y, 0.03f);
  EXPECT_EQ(At(piece).z, 2);
}

// Impulse over mass gives the velocity: 4 / 2 = 2, and -1 / 0.5 = -2.
INSTANTIATE_TEST_SUITE_P(Pushes, Rigidbody2DMotionTest,
                         ::testing::Values(MotionCase{"ImpulseRight",
                                                      BodyType::Dynamic,
                                                      2,
                                                      false,
                                                      [](Rigidbody2D& b) {
                                                        b.AddImpulse({4, 0});
                                                      },
                                                      {2, 0}},
                                           MotionCase{"ImpulseGivenBeforeTheBodyExistsMeetsTheMass",
                                                      BodyType::Dynamic,
                                                      0.5f,
                                                      true,
                                                      [](Rigidbody2D& b) {
                                                        b.AddImpulse({-1, 1});
                                                      },
                                                      {-2, 2}},
                                           MotionCase{"ForceActsForOneStep",
                                                      BodyType::Dynamic,
                                                      1,
                                                      false,
                                                      [](Rigidbody2D& b) {
                                                        // One step of 0.02 s gives -50 * 0.02 / 1 = -1. A
                                                        // force that went on acting would reach -50 after
                                                        // the second.
                                                        b.AddForce({0, -50});
                                                      },
                                                      {0, -1}},
                                           MotionCase{"KinematicTakesItsVelocityAndNoPush",
                                                      BodyType::Kinematic,
                                                      1,
                                                      false,
                                                      [](Rigidbody2D& b) {
                                                        b.SetVelocity({1, 0.5f});
                                                        // Comes after the velocity, so an impulse that took
                                                        // effect would show as a speed near 11 instead of 1.
                                                        b.AddImpulse({10, 10});
                                                      },
                                                      {1, 0.5f}},
                                           MotionCase{"StaticStaysPut",
                                                      BodyType::Static,
                                                      1,
                                                      false,
                                                      [](Rigidbody2D& b) {
                                                        b.AddImpulse({5, 0});
                                                        b.SetVelocity({5, 0});
                                                      },
                                                      {0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SpinCase {
  const char* name;
  float degreesPerSecond;
  bool freezeRotation;
  float turnedAfterOneSecond;
};
void PrintTo(const SpinCase& c, std::ostream* os) { *os << c.name; }

class Rigidbody2DSpinTest : public testing::PhysicsFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(Rigidbody2DSpinTest, AngularVelocityIsInDegreesPerSecond) {
  const SpinCase& c = GetParam();
  GameObject& piece = Piece("Piece", {1, 2, 0});
  Rigidbody2D& body = Body(piece);
  body.SetGravityScale(0);
  body.SetFreezeRotation(c.freezeRotation);
  // Set before the body exists, so it has to be kept until the first frame makes one.
  body.SetAngularVelocity(c.degreesPerSecond);
  Frames(61);  // one second of game time

  // Wrapping the difference makes full turns drop out: a reading of -160 for 200 differs by -360,
  // which wraps to 0.
  EXPECT_NEAR(WrapDegrees(piece.transform.eulerAngles().z - c.turnedAfterOneSecond), 0, 0.5f);
  EXPECT_NEAR(body.angularVelocity(), c.freezeRotation ? 0 : c.degreesPerSecond, 1e-3f);
  EXPECT_EQ(At(piece).x, 1);
  EXPECT_EQ(At(piece).y, 2);
}

INSTANTIATE_TEST_SUITE_P(Spins, Rigidbody2DSpinTest,
                         ::testing::Values(SpinCase{"QuarterTurn", 90, false, 90},
                                           SpinCase{"Clockwise", -45, false, -45},
                                           SpinCase{"PastHalfATurn", 200, false, 200},
                                           SpinCase{"FrozenDoesNotTurn", 90, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

class Rigidbody2DSceneTest : public testing::PhysicsFixture {
 protected:
  // Scene text names component types, so the classes have to be registered before any is loaded.
  // This runs ahead of each test, so the global registry may be given them repeatedly.
  void SetUp() override {
    RegisterEngineClasses(ClassRegistry::Global());
    RegisterPhysicsClasses(ClassRegistry::Global());
  }
  // Wraps comma-separated object texts in the smallest scene the tests need, with its version
  // field.
  static std::string WithObjects(const std::string& objects) {
    return R"({ "version": 1, "objects": [ )" + objects + " ] }";
  }
};

TEST_F(Rigidbody2DSceneTest, SceneFilesSetUpBodies) {
  engine.OpenScene(SceneLoader().LoadText(WithObjects(R"(
    { "name": "Spinner", "position": [0, 3, 0],
      "components": [ { "type": "BoxCollider", "size": [0.5, 0.5] },
                      { "type": "Rigidbody2D", "bodyType": "kinematic", "angularVelocity": 90 } ] },
    { "name": "Piece", "position": [3, 5, 0],
      "components": [ { "type": "BoxCollider", "size": [0.5, 0.5] },
                      { "type": "Rigidbody2D", "bodyType": "dynamic", "gravityScale": 0.5, "mass": 2,
                        "freezeRotation": true } ] })"),
                                          "Bodies.json"));
  GameObject& spinner = *engine.Find("Spinner");
  GameObject& piece = *engine.Find("Piece");
  EXPECT_EQ(Body(spinner).bodyType(), BodyType::Kinematic);
  EXPECT_EQ(Body(piece).mass(), 2);
  EXPECT_TRUE(Body(piece).freezeRotation());
  // The spinner turns 90 degrees in this second. The piece falls half of 4.905, to about 2.55; its
  // mass of 2 does not change the fall.
  Frames(61);

  EXPECT_NEAR(spinner.transform.eulerAngles().z, 90, 0.5f);
  EXPECT_EQ(At(spinner).y, 3);
  EXPECT_NEAR(At(piece).y, 5 - 9.81f * 0.5f / 2, 0.06f) << "half gravity for a second";
}

TEST_F(Rigidbody2DSceneTest, AnUnknownBodyTypeIsABadScene) {
  // Caught by hand rather than with EXPECT_THROW because the message is checked too: it has to
  // name the file, the key and an accepted value.
  try {
    SceneLoader().LoadText(WithObjects(R"({ "name": "Piece", "components": [
                                             { "type": "Rigidbody2D", "bodyType": "floaty" } ] })"),
                           "Broken.json");
    // FAIL leaves the test at once, so a load that succeeds cannot slip past the checks in the
    // handler.
    FAIL() << "loaded a body of an unknown type";
  } catch (const SceneError& e) {
    std::string message = e.what();
    EXPECT_NE(message.find("Broken.json"), std::string::npos) << message;
    EXPECT_NE(message.find("\"bodyType\""), std::string::npos) << message;
    EXPECT_NE(message.find("\"kinematic\""), std::string::npos) << message;
  }
}

}  // namespace
}  // namespace cakery
