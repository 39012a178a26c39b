#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "support/GameRun.h"
#include "support/TestScreens.h"

namespace cakery::testing {
namespace {

// Where a finger goes on the egg's picture: fractions of its width and height from its centre.
struct SpotOnTheEgg {
  const char* where;
  float across, up;
};
const SpotOnTheEgg kSpotsOnTheEgg[] = {
    {"the middle", 0, 0}, {"the top", 0, 0.35f}, {"the bottom", 0, -0.35f}, {"the left", -0.3f, 0}, {"the right", 0.3f, 0}};

class EggTapsOnScreen : public ::testing::TestWithParam<TestScreen> {
 protected:
  EggTapsOnScreen() : game_(OnThisScreen()) {}
  static GameRun::Setup OnThisScreen() {
    GameRun::Setup setup = GameRun::StartingAt("BatterMake");
    setup.screenWidth = GetParam().width;
    setup.screenHeight = GetParam().height;
    setup.dpi = GetParam().dpi;
    setup.keys = {{"PrivacyPolicy", 1}};
    return setup;
  }

  GameObject& Egg() { return game_.Find("MakeProcess/EggStep/Egg"); }
  bool HintShown() { return game_.Find("MakeProcess/EggStep/Egg/EggIndi").activeInHierarchy(); }
  bool WaitFor(const std::function<bool()>& holds, double seconds) {
    for (int frame = 0; frame < seconds / GameRun::kDt; ++frame, game_.Frames(1))
      if (holds()) return true;
    return false;
  }
  // The screen point of a spot on the egg's picture, as the player sees it.
  Vec2 OnThePicture(const SpotOnTheEgg& spot) {
    Ref<SpriteRenderer> sprite = Egg().GetComponent<SpriteRenderer>();
    const Vec3 local{spot.across * sprite->size.x, spot.up * sprite->size.y, 0};
    return game_.engine().input().WorldToScreen(Egg().transform.TransformPoint(local));
  }
  bool AboveTheBanner(Vec2 p) {
    const Device& d = game_.engine().device;
    return p.x >= 0 && p.x <= d.screenWidth && p.y >= 0 && p.y <= d.GameHeight();
  }
  // Every spot of the picture takes the finger, on the screen above the banner's strip.
  void ExpectEverySpotTouchesTheEgg(const char* when) {
    for (const SpotOnTheEgg& spot : kSpotsOnTheEgg) {
      const Vec2 at = OnThePicture(spot);
      EXPECT_TRUE(AboveTheBanner(at)) << when << ": " << spot.where << " of the egg is at (" << at.x << ", " << at.y
                                      << "), off the game's screen";
      EXPECT_EQ(game_.engine().input().HitTest(at), &Egg()) << when << ": a finger on " << spot.where
                                                            << " of the egg misses it";
    }
  }
  void TapAt(Vec2 at) {
    game_.engine().input().QueuePress(at);
    game_.Frames(2);
    game_.engine().input().QueueRelease(at);
    game_.Frames(2);
  }

  GameRun game_;
};

// The egg waits twice, whole on the bowl's side and cracked over the bowl: each time every part of the picture takes
// the finger, and a tap on the top of the cracked egg, where it stands by the wall, breaks it into the bowl.
TEST_P(EggTapsOnScreen, EachTapLandsWhereTheEggIsShown) {
  ASSERT_TRUE(game_.RunUntilScene("BatterMake", 5));
  ASSERT_TRUE(WaitFor([&] { return HintShown(); }, 2)) << "the egg never waited for its first tap";
  ExpectEverySpotTouchesTheEgg("before the first tap");
  TapAt(OnThePicture(kSpotsOnTheEgg[0]));
  EXPECT_FALSE(HintShown()) << "the first tap was not taken";

  ASSERT_TRUE(WaitFor([&] { return HintShown(); }, 2)) << "the cracked egg never waited for its second tap";
  EXPECT_EQ(Egg().GetComponent<SpriteRenderer>()->image, "art/batter/egg_cracked.svg");
  ExpectEverySpotTouchesTheEgg("once cracked");
  TapAt(OnThePicture(kSpotsOnTheEgg[1]));
  EXPECT_FALSE(Egg().activeSelf()) << "the second tap missed the egg";
  EXPECT_TRUE(game_.Find("MakeProcess/EggStep/EggAnim").activeSelf());
  EXPECT_TRUE(WaitFor([&] { return game_.Find("MakeProcess/SugarStep").activeSelf(); }, 0.5))
      << "the sugar did not follow the broken egg";
}

INSTANTIATE_TEST_SUITE_P(TestScreens, EggTapsOnScreen, ::testing::ValuesIn(kTestScreens),
                         [](const auto& info) { return info.param.Name(); });

}  // namespace
}  // namespace cakery::testing
