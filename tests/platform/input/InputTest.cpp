/*
 * Checks how queued presses, moves and releases find their way to colliders, UI buttons and press
 * relays. Tests place objects in an empty scene, convert world points to screen pixels through the
 * input system, queue pointer events and run frames, which is when the events are delivered.
 * Counters and listener lists then show who was called and how often.
 */
#include "platform/input/Input.h"

#include <gtest/gtest.h>

#include "platform/core/Canvas.h"
#include "platform/core/Collider2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIButton.h"
#include "platform/input/OnDown.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// Counts the pointer calls its object receives.
class Touchable : public Script {
 public:
  int downs = 0, drags = 0, ups = 0;
  void OnPointerDown(const PointerEvent&) override { ++downs; }
  void OnPointerDrag(const PointerEvent&) override { ++drags; }
  void OnPointerUp(const PointerEvent&) override { ++ups; }
};

class InputTest : public testing::EngineFixture {
 protected:
  // The camera over the whole screen; the banner's strip has its own tests.
  InputTest() {
    engine.device.bannerStripDp = 0;
    OpenEmptyScene();
  }

  // The collider is 2 x 2 around the given point, so an object at x = 0 takes presses from -1 to
  // 1.
  Touchable& Place(const std::string& name, Vec3 at, int sortingOrder = 0) {
    GameObject& o = engine.scene().CreateObject(name);
    o.transform.localPosition = at;
    o.AddComponent<SpriteRenderer>().sortingOrder = sortingOrder;
    o.AddComponent<BoxCollider2D>().size = {2, 2};
    return o.AddComponent<Touchable>();
  }
  Vec2 Screen(Vec3 world) { return engine.input().WorldToScreen(world); }
  void Tap(Vec3 world) {
    engine.input().QueuePress(Screen(world));
    // The press gets a frame of its own before the release is queued, so the pointer is really
    // held for a while.
    Frames(1);
    engine.input().QueueRelease(Screen(world));
    Frames(1);
  }
};

TEST_F(InputTest, ScreenAndWorldMeetThroughTheMainCamera) {
  Vec3 centre = engine.input().ScreenToWorld({960, 540});
  EXPECT_NEAR(centre.x, 0, 1e-5f);
  EXPECT_NEAR(centre.y, 0, 1e-5f);
  // The 7.2 visible units fill 1080 pixels, 150 pixels a unit. The 1920 pixels across therefore
  // show 12.8 units, which puts the left edge at -6.4.
  Vec3 topLeft = engine.input().ScreenToWorld({0, 0});
  EXPECT_NEAR(topLeft.y, 3.6f, 1e-4f) << "orthographic size 3.6 is half the visible height";
  EXPECT_NEAR(topLeft.x, -6.4f, 1e-4f);
}

TEST_F(InputTest, APressGoesToTheTopmostEnabledCollider) {
  struct Case {
    const char* why;
    int lowOrder, highOrder;
    float lowZ, highZ;
    bool highEnabled;
    bool expectHigh;
  };
  // A lower z is nearer the camera, so -1 lies in front of 0.
  const Case cases[] = {
      {"higher sorting order wins", 0, 5, 0, 0, true, true},
      {"nearer the camera wins at equal order", 0, 0, 0, -1, true, true},
      {"sorting order beats depth", 5, 0, -1, 0, true, false},
      {"a disabled collider takes nothing", 0, 5, 0, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // A new scene for each case keeps the colliders of the previous one from taking the press.
    OpenEmptyScene();
    Touchable& low = Place("Low", {0, 0, c.lowZ}, c.lowOrder);
    Touchable& high = Place("High", {0.5f, 0, c.highZ}, c.highOrder);
    high.gameObject().GetComponent<BoxCollider2D>()->SetEnabled(c.highEnabled);
    // Low spans x -1 to 1 and High -0.5 to 1.5, so a press at 0.2 lies on both and the choice
    // between them is what gets tested.
    Tap({0.2f, 0, 0});
    EXPECT_EQ(high.downs, c.expectHigh ? 1 : 0);
    EXPECT_EQ(low.downs, c.expectHigh ? 0 : 1);
  }
}

TEST_F(InputTest, APressOnADisabledColliderAloneReachesNothing) {
  Touchable& egg = Place("Egg", {0, 0, 0});
  egg.gameObject().GetComponent<BoxCollider2D>()->SetEnabled(false);
  Tap({0, 0, 0});
  EXPECT_EQ(egg.downs + egg.ups, 0);
  EXPECT_FALSE(engine.input().CanTakeInput(egg.gameObject()));
}

TEST_F(InputTest, TheReleaseReachesThePressedObjectWhereverThePointerIs) {
  Touchable& sieve = Place("Sieve", {-3, 0, 0});
  Touchable& bowl = Place("Bowl", {3, 0, 0});
  engine.input().QueuePress(Screen({-3, 0, 0}));
  // The pointer stays still for these three frames; the move and the release queued below are both
  // handled in the fourth.
  Frames(3);
  engine.input().QueueMove(Screen({3, 0, 0}));
  engine.input().QueueRelease(Screen({3, 0, 0}));
  Frames(1);
  EXPECT_EQ(sieve.downs, 1);
  EXPECT_EQ(sieve.ups, 1);
  // Drags follow the frames, not the moves: a single move was queued, yet three drags arrive.
  EXPECT_EQ(sieve.drags, 3) << "a held pointer drags every frame";
  EXPECT_EQ(bowl.downs + bowl.ups, 0);
  EXPECT_EQ(engine.input().TouchCount(), 0);
}

TEST_F(InputTest, UiButtonsComeFirstAndClickOnlyWhenReleasedOverThem) {
  Touchable& table = Place("Table", {0, 0, 0});
  GameObject& canvas = engine.scene().CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  canvas.AddComponent<RectTransform>();
  GameObject& play = canvas.AddChild("Play");
  // Centred on the canvas at one unit a pixel, the button covers x 860 to 1060 and y 490 to 590.
  // World point (0, 0, 0) is pixel (960, 540), inside it, while (100, 100) is well outside.
  play.AddComponent<RectTransform>().sizeDelta = {200, 100};
  int clicks = 0;
  play.AddComponent<UIButton>().onClick.AddListener([&] { ++clicks; });

  Tap({0, 0, 0});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(table.downs, 0) << "the button covers the table";

  engine.input().QueuePress({960, 540});
  Frames(1);
  engine.input().QueueRelease({100, 100});
  Frames(1);
  EXPECT_EQ(clicks, 1) << "dragged off before release";

  auto lines = TraceLines();
  int clickLines = 0;
  // The trace has to agree with the listener: the completed tap leaves one click line and the
  // press released elsewhere leaves none.
  for (auto& l : lines) clickLines += l.find(R"("ev":"click","path":"Canvas/Play")") != std::string::npos;
  EXPECT_EQ(clickLines, 1);
}

TEST_F(InputTest, ThePressRelayRaisesEachEventOnceIncludingRunTimeCallbacks) {
  GameObject& egg = engine.scene().CreateObject("Egg");
  egg.AddComponent<BoxCollider2D>();
  auto& relay = egg.AddComponent<OnDown>();
  std::vector<std::string> raised;
  relay.OnClick.AddListener([&] { raised.push_back("click"); });
  relay.OnUp.AddListener([&] { raised.push_back("up"); });

  engine.input().QueuePress(Screen({0, 0, 0}));
  Frames(1);
  // Added after the first press was delivered, so it is missing from the first tap and heard in
  // the second.
  relay.OnClick.AddListener([&] { raised.push_back("second tap"); });
  engine.input().QueueMove(Screen({4, 2, 0}));
  engine.input().QueueRelease(Screen({4, 2, 0}));
  Frames(1);
  Tap({0, 0, 0});
  // The first press gives "click" at once and its release, far from the egg, still gives "up". The
  // second tap calls both click listeners in the order they were added, then "up".
  EXPECT_EQ(raised, (std::vector<std::string>{"click", "up", "click", "second tap", "up"}));

  egg.GetComponent<BoxCollider2D>()->SetEnabled(false);
  Tap({0, 0, 0});
  EXPECT_EQ(raised.size(), 5u) << "a disabled collider raises neither event";
}

}  // namespace
}  // namespace cakery
