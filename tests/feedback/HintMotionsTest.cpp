/*
 * Checks the small motion scripts that draw the player's eye: glides, turns, bobs, delayed moves
 * and spins, plus the script that switches off a touch area. Each motion test builds its objects,
 * sets the public fields before the first frame, then steps to chosen moments and compares
 * position or angle with the value worked out for that time. Samples sit just before or after a
 * turning point, where a wrong period or direction shows most clearly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "feedback/Do_Move_Helper.h"
#include "feedback/DownArrowEffect.h"
#include "feedback/DownArrowEffect1.h"
#include "feedback/IndiRot.h"
#include "feedback/IndicationMov.h"
#include "feedback/Z.h"
#include "feedback/ofpoly.h"
#include "platform/core/Collider2D.h"
#include "support/EngineFixture.h"

namespace cakery::testing {
namespace {

class HintMotion : public EngineFixture {
 protected:
  HintMotion() { OpenEmptyScene(); }
  // A hint at (1, 2) under a parent at (0, -1), so local and world places differ.
  GameObject& Hint() {
    GameObject& parent = Object("Panel", {0, -1, 0});
    return Object("Hint", {1, 2, 0}, &parent);
  }
  // Seconds of game time since the hint's first frame.
  void At(double seconds) {
    // Time is counted from the first frame, so At(0) runs exactly one frame. Only the difference
    // from the frames already run is stepped, so moments within one test must be given in rising
    // order.
    const int target = FramesFor(seconds) + 1;
    Frames(target - framesRun_);
    framesRun_ = target;
  }
  float ZAngle(const GameObject& o) const { return o.transform.localEulerAngles.z; }

  int framesRun_ = 0;
};

// One sample of a motion: the time, the expected value, and how far off it may be.
struct Moment {
  double at;
  float value;
  float tolerance;
};

TEST_F(HintMotion, IndicationMovGlidesToItsSpotAndStartsOverTurningAsItGoes) {
  GameObject& hint = Hint();
  IndicationMov& mov = hint.AddComponent<IndicationMov>();
  mov.MovementPos = {3, 2, 0};
  mov.Timer = 1;
  mov.Rot = true;
  mov.Rotz = 30;
  // The glide runs from x 1 to x 3 in one second and then begins again. At 1.05 s it has only just
  // restarted, so x is near 1, with a wider tolerance because it is already moving.
  for (const Moment& m : std::vector<Moment>{{0.0, 1, 0.05f}, {0.99f, 3, 0.05f}, {1.05, 1, 0.3f}, {1.99, 3, 0.05f}}) {
    At(m.at);
    EXPECT_NEAR(hint.transform.localPosition.x, m.value, m.tolerance) << m.at;
    // Two units of travel go with 30 degrees of turn, 15 degrees a unit: x 3 gives (3 - 1) * 15 =
    // 30. The tolerance is scaled up because the angle covers a wider range than x.
    EXPECT_NEAR(ZAngle(hint), (m.value - 1) * 15, 30 * m.tolerance) << "the turn keeps pace with the glide at " << m.at;
    EXPECT_FLOAT_EQ(hint.transform.localPosition.y, 2);
  }
}

TEST_F(HintMotion, IndiRotStartsOverWithYoyoAndKeepsTurningTheSameWayWithout) {
  GameObject& swinging = Hint();
  IndiRot& swing = swinging.AddComponent<IndiRot>();
  swing.zPos = 20;
  swing.Timer = 0.5f;
  GameObject& spinning = Object("Ring");
  IndiRot& spin = spinning.AddComponent<IndiRot>();
  spin.zPos = 90;
  spin.Timer = 0.5f;
  spin.Yoyo = false;
  At(0.49);
  EXPECT_NEAR(ZAngle(swinging), 20, 1);
  EXPECT_NEAR(ZAngle(spinning), 90, 4);
  // Just under 1.5 s is the end of the third half-second loop. The swinging hint is back at 20
  // degrees, while the ring has added 90 three times to reach 270.
  At(1.49);
  EXPECT_NEAR(ZAngle(swinging), 20, 1) << "each loop swings from the start again";
  EXPECT_NEAR(ZAngle(spinning), 270, 4) << "three quarter turns, never turning back";
  // A tenth of a second into the fourth loop the two part: the swing has dropped back towards its
  // start, and the ring has gone on past 270.
  At(1.6);
  EXPECT_LT(ZAngle(swinging), 15);
  EXPECT_GT(ZAngle(spinning), 270);
}

TEST_F(HintMotion, TheDownArrowsBobDownAndBackForEver) {
  GameObject& world = Hint();
  world.AddComponent<DownArrowEffect>();
  GameObject& local = Object("Arrow", {4, 1, 0});
  local.AddComponent<DownArrowEffect1>().y_pos = 0.5f;
  const Vec3 worldStart = world.transform.position();
  for (double at : {0.5, 1.0, 1.5, 2.0}) {
    At(at - 0.01);
    // Odd half seconds are the bottom of the bob and even ones the top: 0.5 gives 1, down; 1.0
    // gives 2, up. Sampling 0.01 s early catches the arrow before it turns.
    const bool down = std::lround(at * 2) % 2 == 1;
    const Vec3 w = world.transform.position();
    // One arrow drops by a fixed distance in world space, the other goes to a local height of
    // y_pos, so each is measured in its own space.
    EXPECT_NEAR(w.y, down ? worldStart.y - DownArrowEffect::kDrop : worldStart.y, 0.02) << at;
    EXPECT_FLOAT_EQ(w.x, worldStart.x);
    EXPECT_NEAR(local.transform.localPosition.y, down ? 0.5f : 1, 0.03) << at;
    EXPECT_FLOAT_EQ(local.transform.localPosition.x, 4);
    // Both come forward to z -1 at the bottom of the bob.
    EXPECT_NEAR(w.z, down ? -1 : 0, 0.1) << at;
    EXPECT_NEAR(local.transform.localPosition.z, down ? -1 : 0, 0.1) << at;
  }
}

TEST_F(HintMotion, DoMoveHelperWaitsThenMovesOnceOrBackAndForth) {
  GameObject& once = Hint();
  Do_Move_Helper& move = once.AddComponent<Do_Move_Helper>();
  move.Delay = 0;
  move.time = 0.5f;
  move.Item_Move = {3, 2, 0};
  GameObject& pingPong = Object("Cloud", {0, 0, 0});
  Do_Move_Helper& cloud = pingPong.AddComponent<Do_Move_Helper>();
  cloud.Delay = 1;
  cloud.time = 1;
  cloud.Ping_Pong = true;
  cloud.Item_Move = {2, 0, 0};

  At(0);
  EXPECT_FLOAT_EQ(once.transform.localPosition.x, 1) << "the move starts a frame after the scene";
  At(0.6);
  EXPECT_NEAR(once.transform.localPosition.x, 3, 1e-3);
  EXPECT_FLOAT_EQ(pingPong.transform.localPosition.x, 0) << "still waiting out its delay";
  // After a delay of 1 s the cloud takes 1 s to reach x 2, so at 1.5 s it is at 1. At 2.5 s it
  // passes 1 again on the way back, and at 3.0 s it is home.
  At(1.5);
  EXPECT_NEAR(pingPong.transform.localPosition.x, 1, 0.05) << "an even pace: halfway at half time";
  At(2.5);
  EXPECT_NEAR(pingPong.transform.localPosition.x, 1, 0.05) << "on its way back";
  At(3.0);
  EXPECT_NEAR(once.transform.localPosition.x, 3, 1e-3) << "a single move stays at its end";
  EXPECT_NEAR(pingPong.transform.localPosition.x, 0, 0.05);
}

TEST_F(HintMotion, ZSpinsClockwiseAtItsRateFromItsStartingAngle) {
  GameObject& ring = Hint();
  Z& spin = ring.AddComponent<Z>();
  spin.speed = 40;
  GameObject& still = Object("Still");
  Z& held = still.AddComponent<Z>();
  held.speed = 25;
  // A multiple of nought stops the spin, so both speed and angle should keep the starting 25.
  held.multiple = 0;
  At(1);
  // The speed field holds the running angle: from 40 it falls by 200 in one second to about -160.
  // The tolerance is one frame's worth of turning.
  EXPECT_NEAR(spin.speed, 40 - 200, 200 * kDt) << "200 degrees a second, give or take the first frame";
  EXPECT_NEAR(held.speed, 25, 1e-4);
  EXPECT_NEAR(ZAngle(still), 25, 1e-3);
}

TEST_F(HintMotion, OfpolySwitchesOffThePolygonTouchArea) {
  GameObject& cake = Object("Cake");
  PolygonCollider2D& area = cake.AddComponent<PolygonCollider2D>();
  ofpoly& off = Object("Switch").AddComponent<ofpoly>();
  off.ob = &cake;
  off.polo();
  EXPECT_FALSE(area.enabled());

  off.ob = &Object("Plain");
  // The count is compared with its value beforehand, so warnings logged earlier do not matter.
  const int warnings = Log::WarningCount();
  off.polo();
  EXPECT_EQ(Log::WarningCount(), warnings + 1) << "a missing touch area is reported, not a crash";
}

}  // namespace
}  // namespace cakery::testing
