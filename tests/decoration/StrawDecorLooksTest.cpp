/*
 * Checks what the player sees in the cake decoration scenes: the opening cake matches the creamed
 * one, hints move and vanish, toppings spread out, and the gift closes before the ending. The
 * first test only loads pairs of scenes and compares their sprites. The others share a fixture
 * that opens the strawberry scene and taps its buttons by path in the order the game offers them,
 * since a later bar shows only after the earlier step is done. Timings are taken by stepping
 * single frames and noting when an object first becomes active.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "decoration/DecorTestSupport.h"
#include "decoration/GiftLid.h"
#include "feedback/DownArrowEffect.h"
#include "feedback/DownArrowEffect1.h"
#include "feedback/IndiRot.h"
#include "feedback/IndicationMov.h"
#include "feedback/PlayGif.h"
#include "platform/input/Input.h"
#include "support/ShippedScenes.h"

namespace cakery {
namespace {

constexpr const char* kLooksScene = "4.CreamDecor";

// What the player sees of a creamed cake as it leaves the cream scene and as its decoration scene opens.
struct CreamedCake {
  const char* creamScene;
  const char* cream;
  const char* decoration;
  const char* cake;
};

// No frame is stepped here, so the comparison is between the scenes as loaded, before any
// component has had a chance to change a sprite.
TEST(DecorationStart, TheDecorationOpensOnTheCakeJustCreamed) {
  const CreamedCake cakes[] = {{"3.StrawberryCream", "Plate/Cream", "4.CreamDecor", "Stage/Plate/Cake"},
                               {"3.CaramelCreamCake", "Plate/Cream", "4.CaramelDecor", "Stage/Plate/Cake"}};
  Engine engine;
  testing::ShippedScenes shipped(engine);
  for (const CreamedCake& c : cakes) {
    auto cream = shipped.Load(c.creamScene);
    auto decoration = shipped.Load(c.decoration);
    GameObject* creamed = cream->Find(c.cream);
    GameObject* cake = decoration->Find(c.cake);
    ASSERT_TRUE(creamed && cake) << c.decoration;
    auto creamedLook = creamed->GetComponent<SpriteRenderer>();
    auto cakeLook = cake->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(creamedLook && cakeLook) << c.decoration;
    EXPECT_EQ(cakeLook->image, creamedLook->image) << c.decoration << " starts with another cake";
    // Image and tint must both match, since the same image under another tint would still look
    // like a different cake. Alpha is not compared.
    EXPECT_EQ(cakeLook->color.r, creamedLook->color.r) << c.decoration;
    EXPECT_EQ(cakeLook->color.g, creamedLook->color.g) << c.decoration;
    EXPECT_EQ(cakeLook->color.b, creamedLook->color.b) << c.decoration;
  }
}

// The shipped strawberry decoration played by the test's finger through the input layer, from a first run's
// progress; every other scene it asks for opens as an empty stand-in.
class StrawDecorByHand : public testing::DecorFixture {
 protected:
  // The engine comes from the base fixture and so exists before the scene loader that refers to
  // it. The one frame lets the requested scene open before a test looks up objects in it.
  StrawDecorByHand() : shipped_(engine, false) {
    shipped_.OpenAlone(kLooksScene, opened);
    Frames(1);
  }

  // Hides the base version of the same name and supplies this scene's completion check, so tests
  // pass only their condition and a time limit.
  template <class F>
  bool PlayUntil(F done, double limitSeconds) {
    return DecorFixture::PlayUntil(done, limitSeconds, StrawDecor::IsComplete);
  }
  void Tap(const std::string& path) { TapWhenShown(path, 0.4, StrawDecor::IsComplete); }  // the bar slides up first
  // How far the hint wanders in a second, on the screen.
  float HintTravel(const std::string& path) {
    // Samples the height once a frame and returns highest minus lowest, so a hint swinging between
    // 100 and 112 gives 12. The extreme start values make the first sample set both ends. Only
    // vertical movement counts, and the scene runs on for those 60 frames.
    Input& input = engine.input();
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < 60; ++i) {
      float y = input.TargetPoint(Find(path)).y;
      lowest = std::min(lowest, y), highest = std::max(highest, y);
      Frames(1);
    }
    return highest - lowest;
  }
  // One of the four motion components is enough. This shows that the hint has a motion attached;
  // HintTravel shows that it really moves.
  static bool MovesByASharedMotion(GameObject& hint) {
    return hint.GetComponent<DownArrowEffect1>() || hint.GetComponent<DownArrowEffect>() ||
           hint.GetComponent<IndicationMov>() || hint.GetComponent<IndiRot>();
  }

  testing::ShippedScenes shipped_;
};

TEST_F(StrawDecorByHand, EveryStepShowsAMovingHintThatGoesWithThePress) {
  struct Step {
    const char* hint;
    const char* press;
  };
  // Listed in play order, because each press opens the way to the next entry. PackNext appears
  // three times, after box, ribbon and card, so its single hint has to come back each time after
  // an earlier press has hidden it.
  const Step steps[] = {
      {"Canvas/CreamBar/Hint", "Canvas/CreamBar/Cream2"},
      {"Canvas/CreamBar/Next/Hint", "Canvas/CreamBar/Next"},
      {"Canvas/SprinklesPanel/SprinkleBar/Hint", "Canvas/SprinklesPanel/SprinkleBar/Sprinkles3"},
      {"Canvas/SprinklesPanel/SprinkleBar/Next/Hint", "Canvas/SprinklesPanel/SprinkleBar/Next"},
      {"Canvas/ToppingCanvas/Hint", "Canvas/ToppingCanvas/ToppingsBar/Topping2"},
      {"Canvas/ToppingCanvas/ToppingsBar/Next/Hint", "Canvas/ToppingCanvas/ToppingsBar/Next"},
      {"Canvas/BottomPanel/BottomBar/Hint", "Canvas/BottomPanel/BottomBar/Dollops"},
      {"Canvas/PackingGrids/BoxGrid/Hint", "Canvas/PackingGrids/BoxGrid/Box1"},
      {"Canvas/PackingGrids/PackNext/Hint", "Canvas/PackingGrids/PackNext"},
      {"Canvas/PackingGrids/RibbonGrid/Hint", "Canvas/PackingGrids/RibbonGrid/Ribbon2"},
      {"Canvas/PackingGrids/PackNext/Hint", "Canvas/PackingGrids/PackNext"},
      {"Canvas/PackingGrids/CardGrid/Hint", "Canvas/PackingGrids/CardGrid/Card3"},
      {"Canvas/PackingGrids/PackNext/Hint", "Canvas/PackingGrids/PackNext"},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(PlayUntil([&] { return Shown(step.press); }, 10)) << step.press << " never showed";
    // Gives the bar time to slide in; otherwise its own movement could be measured as the hint's
    // travel.
    Seconds(0.4);
    EXPECT_TRUE(Shown(step.hint)) << step.hint << " is not shown with its step";
    EXPECT_TRUE(MovesByASharedMotion(Find(step.hint))) << step.hint;
    EXPECT_GT(HintTravel(step.hint), 3) << step.hint << " stands still";
    Tap(step.press);
    EXPECT_FALSE(Shown(step.hint)) << step.hint << " stays after the press";
  }
}

TEST_F(StrawDecorByHand, EveryToppingLandsSpreadOverTheCakeAwayFromTheOthers) {
  Tap("Canvas/CreamBar/Cream1");
  Tap("Canvas/CreamBar/Next");
  Tap("Canvas/SprinklesPanel/SprinkleBar/Sprinkles1");
  Tap("Canvas/SprinklesPanel/SprinkleBar/Next");
  // The four toppings are tapped in a row without pressing Next, so they end up on the cake
  // together and can be compared with each other.
  for (const char* topping : {"Topping1", "Topping2", "Topping3", "Topping4"})
    Tap(std::string("Canvas/ToppingCanvas/ToppingsBar/") + topping);
  Seconds(0.5);
  struct Piece {
    std::string name;
    Vec3 at;
  };
  std::vector<Piece> pieces;
  Vec3 cake = Find("Stage/Plate/Cake").transform.position();
  for (const char* topping : {"Topping_strawberries", "Topping_cherries", "Topping_chocolate", "Topping_macarons"}) {
    GameObject& t = Find(std::string("Stage/Plate/Cake/") + topping);
    ASSERT_TRUE(t.activeSelf()) << topping;
    ASSERT_GE(t.children().size(), 3u) << topping << " is one heap";
    // Offsets from the cake's centre. The topping must reach beyond 0.3 on both sides: pieces at
    // -0.8, 0.1 and 0.6 pass, while pieces at 0.1, 0.4 and 0.6 fail on the left.
    float left = 1e9f, right = -1e9f;
    for (const auto& piece : t.children()) {
      Vec3 at = piece->transform.position();
      pieces.push_back({std::string(topping) + "/" + piece->name, at});
      left = std::min(left, at.x - cake.x), right = std::max(right, at.x - cake.x);
      EXPECT_LT(std::abs(at.x - cake.x), 2.0f) << topping << " " << piece->name << " is off the cake";
    }
    EXPECT_LT(left, -0.3f) << topping << " keeps to the right";
    EXPECT_GT(right, 0.3f) << topping << " keeps to the left";
  }
  // Compares each pair once, across toppings as well as within one, ignoring depth. Offsets of 0.3
  // and 0.2 give a distance of about 0.36 and pass; 0.2 and 0.2 give about 0.28 and fail.
  for (size_t i = 0; i < pieces.size(); ++i)
    for (size_t j = i + 1; j < pieces.size(); ++j) {
      float dx = pieces[i].at.x - pieces[j].at.x, dy = pieces[i].at.y - pieces[j].at.y;
      EXPECT_GT(std::sqrt(dx * dx + dy * dy), 0.3f) << pieces[i].name << " on top of " << pieces[j].name;
    }
}

TEST_F(StrawDecorByHand, ThePackedCakeIsSeenOpenThenTheLidClosesBeforeTheEndingAndItsAd) {
  Tap("Canvas/CreamBar/Cream3");
  Tap("Canvas/CreamBar/Next");
  Tap("Canvas/SprinklesPanel/SprinkleBar/Sprinkles2");
  Tap("Canvas/SprinklesPanel/SprinkleBar/Next");
  Tap("Canvas/ToppingCanvas/ToppingsBar/Topping1");
  Tap("Canvas/ToppingCanvas/ToppingsBar/Next");
  Tap("Canvas/BottomPanel/BottomBar/Dollops");
  // Stops at choosing the card. The confirming press is made separately below, after the objects
  // to watch have been looked up and the lid is known to be hidden.
  for (const char* step : {"BoxGrid/Box2", "PackNext", "RibbonGrid/Ribbon1", "PackNext", "CardGrid/Card1"})
    Tap(std::string("Canvas/PackingGrids/") + step);

  GameObject& lid = Find("Stage/Box/Lid");
  GameObject& confetti = Find("ConfettiPar");
  GameObject& adSplash = Find("AdSplash");
  GiftLid* closing = Find("Packing").GetComponent<GiftLid>().Get();
  ASSERT_NE(closing, nullptr);
  EXPECT_FALSE(lid.activeSelf());
  // The card's next press starts the clock; each moment is the first frame it is seen.
  Tap("Canvas/PackingGrids/PackNext");
  // The tap has already stepped frames by the time it returns, so the origin is moved back two
  // frames to the press itself.
  const double pressed = engine.SceneTime() - 2 * kDt;
  // A moment that is never seen stays at -1, and the first sighting is kept because later frames
  // no longer match the check for a negative value.
  double lidShown = -1, lidDown = -1, burst = -1, confettiAt = -1, adAt = -1;
  GameObject& faces = Find("Canvas/Emojis");
  // Looks only at direct children that are active and carry a PlayGif, so other active children do
  // not count as a face.
  auto faceUp = [&] {
    for (const auto& child : faces.children())
      if (child->activeSelf() && child->GetComponent<PlayGif>()) return true;
    return false;
  };
  const float closedY = closing->ClosedPosition.y;
  for (int i = 0; i < FramesFor(8) && adAt < 0; ++i) {
    Frames(1);
    double t = engine.SceneTime() - pressed;
    if (lidShown < 0 && lid.activeSelf()) lidShown = t;
    // The lid must also be active, since a hidden lid may already stand at the closed height. The
    // 0.01 tolerance accepts a landing that is not exact to the last digit.
    if (lidDown < 0 && lid.activeSelf() && std::abs(lid.transform.localPosition.y - closedY) < 0.01f) lidDown = t;
    if (burst < 0 && faceUp()) burst = t;
    if (confettiAt < 0 && confetti.activeSelf()) confettiAt = t;
    if (adAt < 0 && adSplash.activeSelf()) adAt = t;
  }
  ASSERT_GT(adAt, 0) << "the ad break never came";
  struct Moment {
    const char* what;
    double at, from, to;
  };
  // Most windows start from a moment measured before, so a small delay in one step does not fail
  // the steps after it. With confetti at 3.0 s and a 1.5 s wait, the ad has to come between 4.45
  // and 4.55 s.
  const Moment moments[] = {
      {"the lid starts to come down after the open gift was seen", lidShown, closing->LookSeconds - 0.05,
       closing->LookSeconds + 0.05},
      {"the lid lands", lidDown, lidShown + 0.1, lidShown + GiftLid::kDropSeconds + 0.05},
      {"happy faces over the closed gift", burst, lidDown - 0.05, lidDown + 0.4},
      {"the ending's confetti once the gift is closed", confettiAt, lidDown + 0.1, lidDown + 1},
      {"the ad break the ending's own 1.5 s later", adAt, confettiAt + DecorationEnding::kBeforeAdBreak - 0.05,
       confettiAt + DecorationEnding::kBeforeAdBreak + 0.05},
  };
  for (const Moment& m : moments) {
    EXPECT_GE(m.at, m.from) << m.what;
    EXPECT_LE(m.at, m.to) << m.what;
  }
  // Counted from the press, as a floor for the whole sequence. The windows above are relative, so
  // they would still pass if the look time were shortened.
  EXPECT_GE(adAt, 3.5) << "the finished cake is covered too soon";
  EXPECT_EQ(lid.GetComponent<SpriteRenderer>()->image, "art/decor/box_lid_mint.svg") << "the lid of the box chosen";
  // Exactly one layer below the front, so no whole sorting order is left between the two.
  EXPECT_EQ(lid.GetComponent<SpriteRenderer>()->sortingOrder + 1,
            Find("Stage/Box/BoxFront").GetComponent<SpriteRenderer>()->sortingOrder)
      << "the lid tucks behind the box front";
}

}  // namespace
}  // namespace cakery
