/*
 * Drives tweens frame by frame through a real engine and compares properties, handles and callback
 * counts with values worked out by hand. Each test starts tweens on the fixture's egg, sprite, bar
 * or label, advances time with Frames, then looks at the result. A frame is 1/60 s, so half a
 * second is 30 frames, and many tests stop one frame short of the end to pin the exact frame in
 * which a tween finishes. Later tests cover killing, pausing, targets that disappear and callbacks
 * that change the set of tweens while it is being worked on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/tween/TweenEngine.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// What the tweens act on: an egg with a sprite, and a progress bar with its label.
struct Kitchen {
  // The members are references into the fixture's scene, so a Kitchen must not be used once those
  // objects are gone.
  GameObject& egg;
  SpriteRenderer& sprite;
  UIImage& bar;
  RectTransform& label;
};

class TweenTest : public testing::EngineFixture {
 protected:
  TweenTest()
      : egg(engine.CreateObject("Egg")),
        sprite(egg.AddComponent<SpriteRenderer>()),
        bar(engine.CreateObject("Bar").AddComponent<UIImage>()),
        label(bar.gameObject().AddComponent<RectTransform>()),
        kitchen{egg, sprite, bar, label} {
    // The axes start at different values, so a tween that writes to the wrong axis or resets its
    // neighbours shows up in the whole-vector comparisons.
    egg.transform.localPosition = {1, 5, 7};
    egg.transform.localEulerAngles = {10, 20, 30};
    sprite.color = {0.2f, 0.4f, 0.6f, 0.8f};
    bar.fillAmount = 0.1f;
    label.anchoredPosition = {3, -40};
    Frames(1);  // the first frame leaves the clock still; every later one moves it by kDt
  }

  TweenEngine& tweens() { return engine.tweens(); }
  float X() const { return egg.transform.localPosition.x; }

  // Members are initialised in the order declared here. Each one uses an earlier one and kitchen
  // binds to all four, so this order must stay as it is.
  GameObject& egg;
  SpriteRenderer& sprite;
  UIImage& bar;
  RectTransform& label;
  Kitchen kitchen;
};

// Each property kind, tweened over 30 frames from the kitchen's starting values.
struct PropertyCase {
  std::string name;
  std::function<TweenHandle(TweenEngine&, Kitchen&)> start;
  std::function<float(const Kitchen&)> probe;  // one number the tween changes
  float from, to;                              // the probe's start and end
  std::function<bool(const Kitchen&)> atEnd;   // the whole property exactly at its end value
};

void PrintTo(const PropertyCase& c, std::ostream* os) { *os << c.name; }

// The list is built on the first call and then kept, so the reference stays valid for the rest of
// the run.
const std::vector<PropertyCase>& PropertyCases() {
  static const std::vector<PropertyCase> cases = {
      {"MoveLocal",
       [](TweenEngine& t, Kitchen& k) {
         return t.MoveLocal(k.egg, {1.3f, -2.7f, 0.4f}, 0.5f);
       },
       [](const Kitchen& k) { return k.egg.transform.localPosition.y; }, 5, -2.7f,
       [](const Kitchen& k) {
         return k.egg.transform.localPosition == Vec3{1.3f, -2.7f, 0.4f};
       }},
      {"MoveWorld",
       [](TweenEngine& t, Kitchen& k) {
         // The egg has no parent in these cases, so world and local positions agree and the probe
         // starts at the local x of 1.
         return t.MoveWorld(k.egg, {-3.1f, 0.7f, 2}, 0.5f);
       },
       [](const Kitchen& k) { return k.egg.transform.position().x; }, 1, -3.1f,
       [](const Kitchen& k) {
         return k.egg.transform.position() == Vec3{-3.1f, 0.7f, 2};
       }},
      {"MoveLocalX", [](TweenEngine& t, Kitchen& k) { return t.MoveLocalX(k.egg, 2.9f, 0.5f); },
       [](const Kitchen& k) { return k.egg.transform.localPosition.x; }, 1, 2.9f,
       [](const Kitchen& k) {
         // Comparing the whole vector also shows that y and z kept their 5 and 7.
         return k.egg.transform.localPosition == Vec3{2.9f, 5, 7};
       }},
      {"MoveLocalY", [](TweenEngine& t, Kitchen& k) { return t.MoveLocalY(k.egg, -1.3f, 0.5f); },
       [](const Kitchen& k) { return k.egg.transform.localPosition.y; }, 5, -1.3f,
       [](const Kitchen& k) {
         return k.egg.transform.localPosition == Vec3{1, -1.3f, 7};
       }},
      {"MoveLocalZ", [](TweenEngine& t, Kitchen& k) { return t.MoveLocalZ(k.egg, 0.3f, 0.5f); },
       [](const Kitchen& k) { return k.egg.transform.localPosition.z; }, 7, 0.3f,
       [](const Kitchen& k) {
         return k.egg.transform.localPosition == Vec3{1, 5, 0.3f};
       }},
      {"JumpLocal",
       [](TweenEngine& t, Kitchen& k) {
         // The probe follows x, because y also carries the hops and need not lie between its start
         // and end partway through.
         return t.JumpLocal(k.egg, {4, 5.5f, 7}, 2, 3, 0.5f);
       },
       [](const Kitchen& k) { return k.egg.transform.localPosition.x; }, 1, 4,
       [](const Kitchen& k) {
         return k.egg.transform.localPosition == Vec3{4, 5.5f, 7};
       }},
      {"ScaleUniform", [](TweenEngine& t, Kitchen& k) { return t.ScaleTo(k.egg, 1.7f, 0.5f); },
       [](const Kitchen& k) { return k.egg.transform.localScale.z; }, 1, 1.7f,
       [](const Kitchen& k) {
         // One number sets the three axes alike; the probe picks z so that a scale reaching only x
         // would fail.
         return k.egg.transform.localScale == Vec3{1.7f, 1.7f, 1.7f};
       }},
      {"ScalePerAxis",
       [](TweenEngine& t, Kitchen& k) {
         return t.ScaleTo(k.egg, Vec3{0.3f, 2.2f, 1.1f}, 0.5f);
       },
       [](const Kitchen& k) { return k.egg.transform.localScale.y; }, 1, 2.2f,
       [](const Kitchen& k) {
         return k.egg.transform.localScale == Vec3{0.3f, 2.2f, 1.1f};
       }},
      {"RotateLocal",
       [](TweenEngine& t, Kitchen& k) {
         return t.RotateLocal(k.egg, {0, 0, 725}, 0.5f);
       },
       [](const Kitchen& k) { return k.egg.transform.localEulerAngles.z; }, 30, 725,
       [](const Kitchen& k) {
         // The angle ends as 725 and is not wrapped to 5, so scripts can read back the value they
         // asked for.
         return k.egg.transform.localEulerAngles == Vec3{0, 0, 725};
       }},
      {"RotateWorld",
       [](TweenEngine& t, Kitchen& k) {
         return t.RotateWorld(k.egg, {90, 0, -400}, 0.5f);
       },
       [](const Kitchen& k) { return k.egg.transform.localEulerAngles.z; }, 30, -400,
       [](const Kitchen& k) {
         // With no parent, the world angles land unchanged in the local ones.
         return k.egg.transform.localEulerAngles == Vec3{90, 0, -400};
       }},
      {"Fade", [](TweenEngine& t, Kitchen& k) { return t.Fade(k.sprite, 0.15f, 0.5f); },
       [](const Kitchen& k) { return k.sprite.color.a; }, 0.8f, 0.15f,
       [](const Kitchen& k) {
         // Red, green and blue must keep their starting values; a fade touches alpha alone.
         return k.sprite.color == Color{0.2f, 0.4f, 0.6f, 0.15f};
       }},
      {"ColorTo",
       [](TweenEngine& t, Kitchen& k) {
         return t.ColorTo(k.sprite, {0.9f, 0.1f, 0.3f, 0.5f}, 0.5f);
       },
       [](const Kitchen& k) { return k.sprite.color.r; }, 0.2f, 0.9f,
       [](const Kitchen& k) {
         return k.sprite.color == Color{0.9f, 0.1f, 0.3f, 0.5f};
       }},
      {"FillTo", [](TweenEngine& t, Kitchen& k) { return t.FillTo(k.bar, 0.85f, 0.5f); },
       [](const Kitchen& k) { return k.bar.fillAmount; }, 0.1f, 0.85f,
       [](const Kitchen& k) { return k.bar.fillAmount == 0.85f; }},
      {"AnchorYTo", [](TweenEngine& t, Kitchen& k) { return t.AnchorYTo(k.label, 120, 0.5f); },
       [](const Kitchen& k) { return k.label.anchoredPosition.y; }, -40, 120,
       [](const Kitchen& k) {
         // The label's x of 3 must survive, as only y is tweened.
         return k.label.anchoredPosition == Vec2{3, 120};
       }},
  };
  return cases;
}

class TweenPropertyTest : public TweenTest, public ::testing::WithParamInterface<PropertyCase> {};

TEST_P(TweenPropertyTest, MovesPartWayThenEndsExactlyOnTheEndValue) {
  const PropertyCase& c = GetParam();
  TweenHandle handle = c.start(tweens(), kitchen);
  Frames(15);
  float mid = c.probe(kitchen);
  // min and max make the check work for rising and falling properties. The strict bounds also fail
  // a tween that has not moved or has already arrived.
  EXPECT_GT(mid, std::min(c.from, c.to));
  EXPECT_LT(mid, std::max(c.from, c.to));
  EXPECT_FALSE(c.atEnd(kitchen));
  EXPECT_TRUE(handle.IsActive());
  Frames(15);
  EXPECT_TRUE(c.atEnd(kitchen));
  EXPECT_FALSE(handle.IsActive());
  // The extra frames would expose an ended tween that is still being applied.
  Frames(5);
  EXPECT_TRUE(c.atEnd(kitchen)) << "an ended tween leaves the property alone";
}

INSTANTIATE_TEST_SUITE_P(Properties, TweenPropertyTest, ::testing::ValuesIn(PropertyCases()),
                         [](const ::testing::TestParamInfo<PropertyCase>& info) { return info.param.name; });

TEST_F(TweenTest, WorldMovesAndTurnsLandInWorldSpaceUnderAMovedTurnedScaledParent) {
  GameObject& tray = engine.CreateObject("Tray");
  tray.transform.localPosition = {5, -2, 0};
  tray.transform.localEulerAngles = {0, 0, 90};
  tray.transform.localScale = {2, 2, 2};
  egg.SetParent(&tray, false);
  // Under the tray this point is local (1.5, -1, 1.5): doubled it is (3, -2, 3), the quarter turn
  // makes it (2, 3, 3), and adding the tray's position gives (7, 1, 3).
  tweens().MoveWorld(egg, {7, 1, 3}, 0.5f);
  tweens().RotateWorld(egg, {0, 0, 180}, 0.5f);
  Frames(30);
  Vec3 world = egg.transform.position();
  EXPECT_NEAR(world.x, 7, 1e-4);
  EXPECT_NEAR(world.y, 1, 1e-4);
  EXPECT_NEAR(world.z, 3, 1e-4);
  // Turning the x axis checks the world rotation as a direction, whichever angles are used to
  // express it.
  Vec3 right = egg.transform.rotation().Rotate({1, 0, 0});
  EXPECT_NEAR(right.x, -1, 1e-4) << "half a turn in the world faces the other way";
  EXPECT_NEAR(right.y, 0, 1e-4);
  EXPECT_NEAR(egg.transform.localEulerAngles.z, 90, 1e-3) << "the tray already holds the other quarter turn";
}

// 720 degrees looks the same as 0, so an engine that took the shortest way would not turn the egg
// at all.
TEST_F(TweenTest, RotationsSpinTheWholeWayRatherThanTheShortWay) {
  egg.transform.localEulerAngles = {0, 0, 0};
  tweens().RotateLocal(egg, {0, 0, 720}, 1).SetEase(Ease::Linear);
  Frames(45);
  EXPECT_NEAR(egg.transform.localEulerAngles.z, 540, 1e-2) << "three quarters of two whole turns";
  Frames(15);
  EXPECT_EQ(egg.transform.localEulerAngles.z, 720.0f);
}

TEST_F(TweenTest, TheEaseShapesTheWayThereWithOutQuadUnlessSet) {
  struct Case {
    const char* name;
    std::function<void(TweenHandle)> configure;
    float atHalf;
  };
  // Each expected value is 4 times the curve's value at half: OutQuad gives 0.75, hence 3. OutBack
  // gives about 4.35, past the end value of 4.
  const Case cases[] = {
      {"default", [](TweenHandle) {}, 3.0f},
      {"Linear", [](TweenHandle h) { h.SetEase(Ease::Linear); }, 2.0f},
      {"OutBack", [](TweenHandle h) { h.SetEase(Ease::OutBack); }, 4 * 1.0876975f},
      {"InBounce", [](TweenHandle h) { h.SetEase(Ease::InBounce); }, 4 * 0.234375f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The previous case left x at 4, where a move to 4 would have no distance to cover.
    egg.transform.localPosition.x = 0;
    c.configure(tweens().MoveLocalX(egg, 4, 1));
    Frames(30);
    EXPECT_NEAR(X(), c.atHalf, 1e-3);
    Frames(30);
    EXPECT_EQ(X(), 4.0f);
  }
}

TEST_F(TweenTest, TheStartValueIsReadWhenTheTweenBeginsNotWhenItIsMade) {
  tweens().MoveLocalX(egg, 10, 1).SetEase(Ease::Linear);
  egg.transform.localPosition.x = 6;  // the game moves the egg later in the same frame
  Frames(30);
  // Halfway from 6 to 10 is 8. A start read when the tween was made would give 5.5, halfway from
  // 1.
  EXPECT_NEAR(X(), 8, 1e-3);
}

TEST_F(TweenTest, ADelayHoldsTheTweenAndItsStartValueBack) {
  int completed = 0;
  // The delay and the move take 30 frames each. The steps below, 15 + 15 + 15 + 14 + 1, add up to
  // exactly those 60.
  tweens().MoveLocalX(egg, 10, 0.5f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++completed; });
  Frames(15);
  EXPECT_EQ(X(), 1.0f) << "nothing moves during the delay";
  egg.transform.localPosition.x = 4;
  Frames(15);
  EXPECT_NEAR(X(), 4, 1e-3) << "it begins from where the egg was when the delay ran out";
  Frames(15);
  // Halfway from 4 to 10. Had the start been read before the delay, this would be 5.5.
  EXPECT_NEAR(X(), 7, 1e-3);
  Frames(14);
  EXPECT_EQ(completed, 0);
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(X(), 10.0f);
}

TEST_F(TweenTest, ASpeedBasedTweenTimesItselfOverTheDistanceFromWhereItBegins) {
  struct Case {
    const char* name;
    std::function<TweenHandle(TweenEngine&, GameObject&)> start;
    Vec3 end;
  };
  // Each begins 5 units from its end at 10 units a second: half a second. A jump's height does not count.
  const Case cases[] = {
      {"move",
       [](TweenEngine& t, GameObject& o) {
         return t.MoveLocal(o, {6, 8, 7}, 10);
       },
       {6, 8, 7}},
      {"jump",
       [](TweenEngine& t, GameObject& o) {
         return t.JumpLocal(o, {6, 8, 7}, 10, 2, 10);
       },
       {6, 8, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    egg.transform.localPosition = {0, 0, 7};
    TweenHandle h = c.start(tweens(), egg).SetSpeedBased();
    // From (0, 0) the distance would have been 10 and the time a full second. Moving the egg after
    // the tween is made leaves 3, 4 and 5 as the sides of the triangle, so it must end in frame
    // 30.
    egg.transform.localPosition = {3, 4, 7};
    Frames(29);
    EXPECT_TRUE(h.IsActive());
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(egg.transform.localPosition, c.end);
  }
}

// Yoyo runs every second loop backwards: at frame 50 it is 20 frames into the way back, at 3 - 2 *
// 20/30 = 1.667. Incremental starts each loop where the last one ended, so it runs 1 to 3, 3 to 5
// and 5 to 7.
TEST_F(TweenTest, LoopsRestartYoyoOrCarryOnAndEndOnTheirOwnFinalValue) {
  struct Case {
    const char* name;
    LoopType type;
    int loops;
    std::vector<std::pair<int, float>> samples;  // frames since the start, x then
    float finalX;
  };
  // From x = 1 to 3 in 30 frames, linearly: a change of 2 a loop.
  const Case cases[] = {
      {"restart", LoopType::Restart, 2, {{15, 2}, {40, 1 + 2 * 1 / 3.0f}, {50, 1 + 2 * 2 / 3.0f}}, 3},
      {"yoyo", LoopType::Yoyo, 2, {{15, 2}, {30, 3}, {50, 1 + 2 * 1 / 3.0f}}, 1},
      {"incremental", LoopType::Incremental, 3, {{15, 2}, {45, 4}, {75, 6}}, 1 + 2.0f * 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    egg.transform.localPosition.x = 1;
    int completed = 0;
    TweenHandle h = tweens().MoveLocalX(egg, 3, 0.5f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
      ++completed;
    });
    int frame = 0;
    for (auto [at, x] : c.samples) {
      // Samples are counted from the start of the tween, so only the difference to the previous
      // one is advanced.
      Frames(at - frame);
      frame = at;
      EXPECT_NEAR(X(), x, 1e-3) << "at frame " << at;
    }
    // Stops one frame before the end. For the restart case, 60 - 1 - 50 = 9 more frames lead to
    // frame 59.
    Frames(30 * c.loops - 1 - frame);
    EXPECT_TRUE(h.IsActive());
    Frames(1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(X(), c.finalX);
    EXPECT_EQ(completed, 1) << "once, after the last loop only";
    Frames(30);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsKeepRunningUntilKilled) {
  int completed = 0;
  TweenHandle h = tweens().MoveLocalX(egg, 3, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete([&] {
    ++completed;
  });
  Frames(615);  // 20 loops and a half: going forwards again
  EXPECT_TRUE(h.IsActive());
  EXPECT_EQ(tweens().IsTweening(egg), 1);
  EXPECT_NEAR(X(), 2, 1e-3);
  Frames(15);
  EXPECT_NEAR(X(), 3, 1e-3);
  h.Kill();
  // Left running, the yoyo would have come back to 2 by now, so an unchanged 3 shows that the kill
  // took effect.
  Frames(15);
  EXPECT_NEAR(X(), 3, 1e-3) << "a killed tween stays where it stopped";
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens().IsTweening(egg), 0);
}

// The tween made in Start gets its first step in the same frame, so that frame counts towards the
// 60 of its one-second run.
TEST_F(TweenTest, ATweenMadeDuringAFrameMovesInThatFramesUpdate) {
  // Starts a one-second move from its Start, which runs inside the next frame.
  class Roller : public Script {
   public:
    TweenHandle roll;
    void Start() override { roll = tweens().MoveLocalX(gameObject(), 9, 1); }
  };
  Roller& roller = egg.AddComponent<Roller>();
  Frames(1);
  EXPECT_GT(X(), 1.0f) << "moved in the frame it was made";
  Frames(58);
  EXPECT_TRUE(roller.roll.IsActive()) << "59 frames of 1/60 s are short of a second";
  Frames(1);
  EXPECT_FALSE(roller.roll.IsActive()) << "60 frames of 1/60 s make the second";
  EXPECT_EQ(X(), 9.0f);
}

TEST_F(TweenTest, UnscaledTweensRunWhileGameTimeStandsStill) {
  engine.time.timeScale = 0;
  TweenHandle scaled = tweens().MoveLocalX(egg, 9, 0.5f);
  // The true makes this tween follow unscaled time, while the move above stays bound to the time
  // scale of 0.
  TweenHandle unscaled = tweens().ScaleTo(egg, 3, 0.5f).SetUpdate(true);
  Frames(30);
  EXPECT_EQ(X(), 1.0f);
  EXPECT_TRUE(scaled.IsActive());
  EXPECT_EQ(egg.transform.localScale, (Vec3{3, 3, 3}));
  EXPECT_FALSE(unscaled.IsActive());
}

// The path is the eased line plus a hop height that depends on the share of time passed. With
// OutQuad halfway, x is 1 + 4 * 0.75 = 4, yet y is at the full 5 + 2 = 7. Two jumps split the
// second in half, so the first peaks at frame 15 and lands at frame 30.
TEST_F(TweenTest, AJumpPeaksAboveTheEasedLineAndLandsExactly) {
  struct Case {
    const char* name;
    int jumps;
    Ease ease;
    int frame;
    Vec3 expected;
  };
  // From (1, 5, 7) to (5, 5, 7) in a second, 2 units high.
  const Case cases[] = {
      {"one jump at its top", 1, Ease::Linear, 30, {3, 7, 7}},
      {"two jumps, top of the first", 2, Ease::Linear, 15, {2, 7, 7}},
      {"two jumps, landed between", 2, Ease::Linear, 30, {3, 5, 7}},
      {"eased travel, height on the clock", 1, Ease::OutQuad, 30, {4, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    egg.transform.localPosition = {1, 5, 7};
    tweens().JumpLocal(egg, {5, 5, 7}, 2, c.jumps, 1).SetEase(c.ease);
    Frames(c.frame);
    Vec3 p = egg.transform.localPosition;
    EXPECT_NEAR(p.x, c.expected.x, 1e-3);
    EXPECT_NEAR(p.y, c.expected.y, 1e-3);
    EXPECT_NEAR(p.z, c.expected.z, 1e-3);
    // Runs out the rest of the 60 frames, so the next case starts with no old jump still writing
    // to the egg.
    Frames(60 - c.frame);
    EXPECT_EQ(egg.transform.localPosition, (Vec3{5, 5, 7}));
  }
}

TEST_F(TweenTest, IsTweeningCountsWaitingRunningAndPausedTweensOfATarget) {
  GameObject& other = engine.CreateObject("Other");
  tweens().MoveLocal(egg, {0, 0, 0}, 1);
  tweens().ScaleTo(egg, 2, 1).SetDelay(5);
  tweens().Fade(sprite, 0, 1);
  tweens().MoveLocal(other, {0, 0, 0}, 1);
  tweens().Pause(&sprite);
  Frames(1);
  // The three are the running move, the scale still waiting out its delay and the paused fade. The
  // other object's move is not among them.
  EXPECT_EQ(tweens().IsTweening(egg), 3) << "an object counts its components' tweens too";
  EXPECT_EQ(tweens().IsTweening(&sprite), 1);
  // A component works as a target by itself and counts only its own tweens, not those of its
  // object.
  EXPECT_EQ(tweens().IsTweening(egg.GetComponent<SpriteRenderer>()), 1);
  EXPECT_EQ(tweens().IsTweening(&other), 1);
  EXPECT_EQ(tweens().IsTweening(nullptr), 0);
}

TEST_F(TweenTest, KillingAnObjectStopsItsOwnAndItsComponentsTweensWhereTheyAre) {
  GameObject& other = engine.CreateObject("Other");
  int completed = 0;
  tweens().MoveLocalX(egg, 9, 0.5f).OnComplete([&] { ++completed; });
  tweens().Fade(sprite, 0, 0.5f).OnComplete([&] { ++completed; });
  TweenHandle others = tweens().MoveLocalX(other, 9, 0.5f);
  Frames(15);
  float x = X(), alpha = sprite.color.a;
  tweens().Kill(egg);
  // With the 15 frames before the kill this makes 45, well past the 30 that each tween needed, so
  // a survivor would have finished and raised its callback.
  Frames(30);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(sprite.color.a, alpha);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens().IsTweening(egg), 0);
  EXPECT_FALSE(others.IsActive());
  EXPECT_EQ(other.transform.localPosition.x, 9.0f) << "another object's tween ran on";
}

TEST_F(TweenTest, KillingAComponentLeavesTheObjectsTransformTweens) {
  TweenHandle move = tweens().MoveLocalX(egg, 9, 0.5f);
  TweenHandle fade = tweens().Fade(sprite, 0, 0.5f);
  Frames(10);
  // Given a component, Kill reaches only the tweens made on that component, whereas the object
  // would take both.
  tweens().Kill(egg.GetComponent<SpriteRenderer>());
  EXPECT_FALSE(fade.IsActive());
  EXPECT_TRUE(move.IsActive());
  // Frame 30 in total: the move ends here, and a fade that was still alive would have reached 0.
  Frames(20);
  EXPECT_EQ(X(), 9.0f);
  EXPECT_GT(sprite.color.a, 0.0f);
}

TEST_F(TweenTest, KillingWithCompleteJumpsToTheEndAndRaisesOnCompleteOnce) {
  int completed = 0;
  // Each loop adds 9 - 1 = 8 to x, so the third one would end at 1 + 24 = 25, not at the 9 given
  // here.
  tweens().MoveLocalX(egg, 9, 1).SetLoops(3, LoopType::Incremental).OnComplete([&] { ++completed; });
  // Not begun yet: it still reads its start, to come back to it.
  tweens().Fade(sprite, 0.25f, 1).SetDelay(10).SetLoops(2, LoopType::Yoyo);
  Frames(10);
  tweens().Kill(egg, true);
  EXPECT_EQ(X(), 1 + 8.0f * 3) << "where the last loop would have ended";
  EXPECT_EQ(sprite.color.a, 0.8f) << "an even yoyo ends where it began";
  EXPECT_EQ(completed, 1);
  // The second kill finds no tweens left, so it must not raise the callback again.
  tweens().Kill(egg, true);
  Frames(60);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, PausedTweensHoldStillAndResumeForTheirRemainingTime) {
  TweenHandle move = tweens().MoveLocalX(egg, 9, 0.5f);
  TweenHandle fade = tweens().Fade(sprite, 0, 0.5f);
  Frames(15);
  float x = X(), alpha = sprite.color.a;
  tweens().Pause(egg);
  // Much longer than the 15 frames each tween still needs, so paused time must not count towards
  // the duration.
  Frames(100);
  EXPECT_EQ(X(), x);
  EXPECT_EQ(sprite.color.a, alpha);
  EXPECT_TRUE(move.IsActive());
  EXPECT_TRUE(fade.IsActive());
  // Pausing the object paused its component's tween too, yet the component can be resumed without
  // its object.
  tweens().Resume(&sprite);
  Frames(15);
  EXPECT_EQ(sprite.color.a, 0.0f) << "the resumed sprite finished";
  EXPECT_EQ(X(), x) << "its object stayed paused";
  tweens().Resume(egg);
  // 15 of the 30 frames were used before the pause, so the move is still active after 14 more and
  // ends with the next one.
  Frames(14);
  EXPECT_TRUE(move.IsActive());
  Frames(1);
  EXPECT_EQ(X(), 9.0f);
}

TEST_F(TweenTest, KillAllAndAHandlesKillStopEverythingTheyReach) {
  TweenHandle a = tweens().MoveLocalX(egg, 9, 1);
  TweenHandle b = tweens().ScaleTo(egg, 2, 1);
  TweenHandle c = tweens().FillTo(bar, 1, 1);
  a.Kill();
  EXPECT_FALSE(a.IsActive());
  EXPECT_EQ(tweens().IsTweening(egg), 1);
  a.Kill();  // again: nothing left to do
  Frames(10);
  // The handle killed the move before its first step, so x still has its starting value.
  EXPECT_EQ(X(), 1.0f);
  tweens().KillAll();
  EXPECT_FALSE(b.IsActive());
  EXPECT_FALSE(c.IsActive());
  float scale = egg.transform.localScale.x;
  Frames(10);
  EXPECT_EQ(egg.transform.localScale.x, scale);
  // A handle that refers to no tween accepts the same calls, chained ones included, and does
  // nothing.
  TweenHandle empty;
  empty.SetEase(Ease::Linear).Kill();
  EXPECT_FALSE(empty.IsActive());
}

enum class Loss { ObjectDestroyed, SpriteDestroyed, SceneReplaced };

class TweenTargetLossTest : public TweenTest, public ::testing::WithParamInterface<Loss> {
 protected:
  // Each case removes the fade's target in another way: with its object, by itself, or with the
  // whole scene. Only when the sprite alone goes does the egg, and so the move, live on.
  void Lose() {
    switch (GetParam()) {
      case Loss::ObjectDestroyed: engine.Destroy(egg); break;
      case Loss::SpriteDestroyed: engine.Destroy(sprite); break;
      case Loss::SceneReplaced: engine.OpenScene(std::make_unique<Scene>("Next")); break;
    }
  }
};

TEST_P(TweenTargetLossTest, ATweenDiesWithItsTargetWithoutItsCallback) {
  int moved = 0, faded = 0;
  TweenHandle move = tweens().MoveLocalX(egg, 9, 0.5f).OnComplete([&] { ++moved; });
  TweenHandle fade = tweens().Fade(sprite, 0, 2).OnComplete([&] { ++faded; });
  // The reference tells whether the egg still exists after the loss; the plain egg member must not
  // be used unless it does.
  Ref<GameObject> eggRef(egg);
  // The move needs 30 frames, so the loss comes at the last moment before its callback. The fade
  // needs 120 and could not have ended by itself yet.
  Frames(29);
  Lose();
  Frames(1);  // the frame in which the move would have ended
  EXPECT_FALSE(fade.IsActive()) << "dropped at once, not left to run out";
  if (GetParam() != Loss::SpriteDestroyed) {
    EXPECT_FALSE(move.IsActive());
  }
  // Long enough for the fade to have finished had it been kept, so a late callback would be
  // counted.
  Frames(120);
  EXPECT_EQ(faded, 0);
  if (GetParam() == Loss::SpriteDestroyed) {
    ASSERT_TRUE(eggRef);
    EXPECT_EQ(moved, 1) << "the egg lives on, and so does its own tween";
    // X() reads through the egg reference, so it is called only in the branch where the egg
    // survives.
    EXPECT_EQ(X(), 9.0f);
  } else {
    EXPECT_EQ(moved, 0);
  }
}

void PrintTo(Loss loss, std::ostream* os) { *os << static_cast<int>(loss); }

std::string LossName(const ::testing::TestParamInfo<Loss>& info) {
  switch (info.param) {
    case Loss::ObjectDestroyed: return "ObjectDestroyed";
    case Loss::SpriteDestroyed: return "SpriteDestroyed";
    case Loss::SceneReplaced: return "SceneReplaced";
  }
  // Reached only for a value outside the enum; it gives such a case a name and the function a
  // result on every path.
  return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Losses, TweenTargetLossTest,
                         ::testing::Values(Loss::ObjectDestroyed, Loss::SpriteDestroyed, Loss::SceneReplaced),
                         LossName);

TEST_F(TweenTest, AComponentStandingAloneStillTweens) {
  SpriteRenderer loose;  // on no object: nothing else can end it
  loose.color.a = 1;
  TweenHandle fade = tweens().Fade(loose, 0.5f, 0.5f);
  // The fade ends in this step, before the local sprite goes out of scope and its memory with it.
  Frames(30);
  EXPECT_EQ(loose.color.a, 0.5f);
  EXPECT_FALSE(fade.IsActive());
}

TEST_F(TweenTest, CompletingTheTweensOfADoomedTargetRaisesNoCallback) {
  int completed = 0;
  tweens().MoveLocalX(egg, 9, 1).OnComplete([&] { ++completed; });
  TweenHandle fade = tweens().Fade(sprite, 0, 1).OnComplete([&] { ++completed; });
  // Destruction waits for the end of the frame, so the reference stays usable below while the egg
  // already counts as lost to its tweens.
  engine.Destroy(egg);
  tweens().Kill(egg, true);  // the egg is still there until the frame ends
  // The kill on the egg covered this tween already; completing it again through its handle must
  // not raise the callback either.
  fade.Kill(true);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(tweens().IsTweening(egg), 0);
}

TEST_F(TweenTest, ACallbackMayChainANewTweenOntoTheSameTarget) {
  // The callback runs inside the engine's update, so the new tween joins the set while it is being
  // processed. It then takes its 30 frames from the next frame on.
  tweens().MoveLocalX(egg, 9, 0.5f).OnComplete([&] { tweens().ScaleTo(egg, 2, 0.5f).SetEase(Ease::OutBounce); });
  Frames(30);
  EXPECT_EQ(X(), 9.0f);
  EXPECT_EQ(tweens().IsTweening(egg), 1) << "the scale took over";
  EXPECT_EQ(egg.transform.localScale.x, 1.0f) << "made inside the update, it begins next frame";
  Frames(30);
  EXPECT_EQ(egg.transform.localScale, (Vec3{2, 2, 2}));
  EXPECT_EQ(tweens().IsTweening(egg), 0);
}

TEST_F(TweenTest, ACallbackMayKillEveryTweenIncludingItsOwnAndStartMany) {
  // Declared before the tween is made, because the callback captures the handle by reference and
  // uses it once it has been assigned.
  TweenHandle first, slow;
  int slowCompleted = 0;
  first = tweens().MoveLocalX(egg, 9, 0.25f).OnComplete([&] {
    // The tween is already completing, so asking it to complete again must not call this callback
    // a second time.
    first.Kill(true);
    tweens().KillAll();
    for (int i = 0; i < 50; ++i) tweens().FillTo(bar, i / 50.0f, 1);  // enough to regrow the engine's list
  });
  slow = tweens().ScaleTo(egg, 2, 1).OnComplete([&] { ++slowCompleted; });
  Frames(15);
  EXPECT_EQ(X(), 9.0f);
  EXPECT_FALSE(slow.IsActive());
  EXPECT_EQ(tweens().IsTweening(egg), 0);
  // The kill inside the callback came before the 50 fills were made, so it must not remove them.
  EXPECT_EQ(tweens().IsTweening(&bar), 50);
  // The fills share one duration and so end in the same frame, each writing its own end value. The
  // last one written is 49/50 = 0.98.
  Frames(60);
  EXPECT_EQ(slowCompleted, 0);
  EXPECT_EQ(bar.fillAmount, 49 / 50.0f) << "the last one made wins";
}

TEST_F(TweenTest, ACallbackRaisedByACompletingKillMayStartANewTweenOnTheSameTarget) {
  tweens().MoveLocalX(egg, 9, 1).OnComplete([&] { tweens().MoveLocalX(egg, -2, 0.5f); });
  // No frame has run yet, so the first move still reads its start, jumps to 9 and raises its
  // callback inside this call.
  tweens().Kill(egg, true);
  EXPECT_EQ(X(), 9.0f);
  EXPECT_EQ(tweens().IsTweening(egg), 1) << "the kill reaches only the tweens there when it began";
  Frames(30);
  // The new move starts from 9, where the completed one left the egg, and has its full 30 frames.
  EXPECT_EQ(X(), -2.0f);
}

}  // namespace
}  // namespace cakery
