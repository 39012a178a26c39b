/*
 * Tests how objects are placed, nested, switched on and off, and destroyed in a scene. Placement
 * cases set local values and compare the world values derived through the parents. Destruction
 * cases hold a Ref across the end of a frame or a scene change and check that it turns empty yet
 * can still be used.
 */
#include "platform/core/GameObject.h"

#include <gtest/gtest.h>

#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// A scene script that others reach through its static instance, as the oven is reached from the ad break.
class Oven : public Script {
 public:
  // Shared by all tests in the program. Oven never resets it itself; the Ref becomes empty when
  // the script is destroyed.
  static Ref<Oven> instance;
  int bakes = 0;
  void Awake() override { instance = Ref<Oven>(this); }
  void Bake() { ++bakes; }
};
Ref<Oven> Oven::instance;

class GameObjectTest : public testing::EngineFixture {};

TEST_F(GameObjectTest, WorldPlacementFollowsTheParentChain) {
  Scene& scene = OpenEmptyScene();
  GameObject& tray = scene.CreateObject("Tray");
  tray.transform.localPosition = {2, 1, 0};
  tray.transform.localEulerAngles = {0, 0, 90};
  tray.transform.localScale = {2, 2, 1};
  GameObject& berry = tray.AddChild("Berry");
  berry.transform.localPosition = {1, 0, 0};

  // The local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees to (0, 2, 0), then shifted
  // by the tray's (2, 1, 0).
  ExpectNear(berry.transform.position(), {2, 3, 0});
  ExpectNear(berry.transform.eulerAngles(), {0, 0, 90});
  ExpectNear(berry.transform.lossyScale(), {2, 2, 1});

  // Takes a world position, so the local one has to become (-0.5, 1, 0) to cancel out the tray.
  berry.transform.SetPosition({0, 0, 0});
  ExpectNear(berry.transform.position(), {0, 0, 0});
  EXPECT_EQ(berry.Path(), "Tray/Berry");
  EXPECT_EQ(scene.Find("Tray/Berry"), &berry);
}

TEST_F(GameObjectTest, ReparentingKeepsTheWorldPlacementUnlessAskedNotTo) {
  Scene& scene = OpenEmptyScene();
  GameObject& hand = scene.CreateObject("Hand");
  hand.transform.localPosition = {-3, 2, 0};
  hand.transform.localEulerAngles = {0, 0, 30};
  hand.transform.localScale = {0.5f, 0.5f, 1};
  GameObject& knife = scene.CreateObject("Knife");
  knife.transform.localPosition = {1, 1, 0};
  knife.transform.localEulerAngles = {0, 0, 45};

  // To stay put in the world, the knife needs a local rotation of 45 - 30 = 15 degrees and a local
  // scale of 2.
  knife.SetParent(&hand);
  EXPECT_EQ(knife.parent(), &hand);
  ExpectNear(knife.transform.position(), {1, 1, 0});
  EXPECT_NEAR(knife.transform.eulerAngles().z, 45, 1e-3f);
  ExpectNear(knife.transform.lossyScale(), {1, 1, 1});

  // A null parent means the scene root. With false the local values stay, so the knife jumps to
  // about (5.93, -5.73, 0).
  knife.SetParent(nullptr, false);
  EXPECT_EQ(knife.parent(), &scene.root());
  EXPECT_NEAR(knife.transform.localPosition.x, knife.transform.position().x, 1e-5f);
  EXPECT_NE(knife.transform.position(), (Vec3{1, 1, 0})) << "the local values were kept instead";
}

TEST_F(GameObjectTest, ActivityInTheHierarchyNeedsEveryParentActive) {
  Scene& scene = OpenEmptyScene();
  GameObject& box = scene.CreateObject("Box");
  GameObject& ribbon = box.AddChild("Ribbon");
  box.SetActive(false);
  EXPECT_TRUE(ribbon.activeSelf());
  EXPECT_FALSE(ribbon.activeInHierarchy());
  // The ribbon's own flag was never touched, so showing the box is enough to bring it back.
  box.SetActive(true);
  EXPECT_TRUE(ribbon.activeInHierarchy());
}

TEST_F(GameObjectTest, ADestroyedReferenceIsEmptyAndUsingItOnlyWarns) {
  Scene& scene = OpenEmptyScene();
  GameObject& cake = scene.CreateObject("Cake");
  Ref<SpriteRenderer> sprite(cake.AddComponent<SpriteRenderer>());
  Ref<GameObject> cakeRef(cake);
  engine.Destroy(cake);
  // Destruction completes at the end of a frame, so the refs are checked only after one has run.
  Frames(1);

  ASSERT_FALSE(sprite);
  ASSERT_FALSE(cakeRef);
  int warnings = Log::WarningCount();
  sprite->color.a = 0.5f;
  cakeRef->SetActive(false);
  cakeRef->transform.localPosition = {1, 2, 3};
  // The count is cumulative, hence the difference: one warning for each of the three uses of an
  // empty ref. It is compared before the next line uses the ref again.
  EXPECT_EQ(Log::WarningCount(), warnings + 3);
  EXPECT_FALSE(cakeRef->GetComponent<SpriteRenderer>()) << "the stand-in carries nothing";
}

TEST_F(GameObjectTest, AStaticInstanceClearsWhenItsScriptIsDestroyed) {
  Scene& scene = OpenEmptyScene();
  scene.CreateObject("Oven").AddComponent<Oven>();
  ASSERT_TRUE(Oven::instance);
  Oven::instance->Bake();
  EXPECT_EQ(Oven::instance->bakes, 1);

  engine.OpenScene(std::make_unique<Scene>("Next"));
  // No frame has run since OpenScene, so replacing the scene this way destroys its scripts at
  // once.
  EXPECT_FALSE(Oven::instance);
  Oven::instance->Bake();  // acts on the stand-in, no crash
}

TEST_F(GameObjectTest, DestroyingOneComponentLeavesTheObject) {
  Scene& scene = OpenEmptyScene();
  GameObject& knife = scene.CreateObject("Knife");
  auto& sprite = knife.AddComponent<SpriteRenderer>();
  engine.Destroy(sprite);
  EXPECT_FALSE(knife.GetComponent<SpriteRenderer>()) << "already gone for lookups";
  Frames(1);
  // The transform is a member of the object and not listed here, so removing the only component
  // leaves the list empty.
  EXPECT_TRUE(knife.components().empty());
  EXPECT_EQ(scene.Find("Knife"), &knife);
}

}  // namespace
}  // namespace cakery
