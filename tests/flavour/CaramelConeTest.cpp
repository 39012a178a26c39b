/*
 * Plays the cone step on a hand-built counter: a tap on the bowl pours its caramel into the cone,
 * and a tap on the filled cone swaps it for the tied one, which hops away and opens the loading
 * scene. Touch areas decide whose turn it is, so the tests press too early, too late and with two
 * fingers to show that a step runs once. Begin and PourTheBowl bring the scene to the two waiting
 * points, and later checks run at times after the last Mark.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "flavour/CaramelCone.h"
#include "flavour/FlavourTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "platform/core/Camera.h"
#include "platform/core/Collider2D.h"
#include "platform/input/OnDown.h"
#include "platform/store/SettingsStore.h"

namespace cakery {
namespace {

const Vec3 kBowlSpot{-0.04f, 2.21f, 0};
constexpr float kReadyConeScale = 1;
// Stands in the tilt column for a bowl in mid-turn, whose angle is not checked; the angles that
// are checked are 0 and 60.8.
constexpr float kTurning = -1;

// The cone scene as its file builds it: the bowl off to the right, the cone in its glass, both touch areas off
// and bound through the press relay.
class ConeCounter : public testing::FlavourFixture {
 protected:
  ConeCounter() : FlavourFixture("2.CaramelCone") {
    Object("Main Camera", {0, 0, -10}).AddComponent<Camera>();
    // Inactive until Begin, so the controller starts with its fields already set.
    controllerObject = &Hidden("CaramelCone");
    c = &controllerObject->AddComponent<CaramelCone>();
    GameObject& bowl = Object("Bowl", {10, 2, 0});
    c->Bowl = &bowl;
    c->BowlCol = &TouchArea(bowl, {3, 2}, &CaramelCone::bowlClick);
    c->BowlCaramel = &Object("BowlCaramel", {0, 0.26f, 0}, &bowl);
    GameObject& cone = Object("Cone", {-0.8f, -0.75f, 0});
    c->Cone = &cone;
    c->ConeCol = &TouchArea(cone, {1.8f, 3}, &CaramelCone::ConeClick);
    c->ConeCaramel = &Object("ConeCaramel", {0, -1.24f, 0}, &cone);
    // The cone starts empty, and the pour has to bring this scale up to kConeFullScale.
    c->ConeCaramel->transform.localScale = {0, 0, 0};
    c->BowlPos = &Object("BowlPos", kBowlSpot);
    c->BowlIndi = &Hidden("BowlIndi");
    c->ConeIndi = &Hidden("ConeIndi");
    c->PourAnim = &Hidden("PourAnim");
    c->ReadyCone = &Hidden("ReadyCone", {-0.8f, -0.65f, 0});
    c->EnterSound = &Sound("swoosh");
    c->ConeClick_sound = &Sound("pop");
    c->PourSound = &Sound("pour", true);
  }

  // The handler is a member pointer called through c at the time of the press. The area is created
  // disabled, so the controller has to enable it before a press can reach the handler.
  BoxCollider2D& TouchArea(GameObject& o, Vec2 size, void (CaramelCone::*handler)()) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.SetEnabled(false);
    o.AddComponent<OnDown>().OnClick.AddListener([this, handler] { (c->*handler)(); });
    return box;
  }
  void Begin() {
    controllerObject->SetActive(true);
    Frames(1);
  }
  // The caramel poured: the cone waits for its tap.
  void PourTheBowl() {
    Begin();
    // The bowl is still in the air at 0.45 s and touchable at 0.55 s, so this is just after it
    // lands.
    Seconds(0.55);
    Tap(*c->Bowl);
    Mark();
    At(4.15);
    ASSERT_TRUE(c->ConeCol->enabled());
  }

  GameObject* controllerObject = nullptr;
  CaramelCone* c = nullptr;
};

TEST_F(ConeCounter, TheBowlHopsInAndWaitsForItsTapLeavingTheInterstitialMarkAlone) {
  AdTimer::ADShow = true;  // as a stray mark would be; the cone's own hand-off sets it anyway
  Begin();
  EXPECT_TRUE(c->EnterSound->IsPlaying());
  Seconds(0.45);
  EXPECT_FALSE(c->BowlCol->enabled()) << "still in the air";
  EXPECT_FALSE(c->BowlIndi->activeSelf());
  // The touch area is still off here. Had the tap been taken, the bowl would be tilting when it is
  // checked 0.1 s later.
  Tap(*c->Bowl);
  EXPECT_FALSE(c->PourAnim->activeSelf());
  Seconds(0.1);
  ExpectAt(*c->Bowl, kBowlSpot);
  EXPECT_NEAR(c->Bowl->transform.localEulerAngles.z, 0, 1e-3) << "the early tap did nothing";
  EXPECT_TRUE(c->BowlCol->enabled());
  EXPECT_TRUE(c->BowlIndi->activeSelf());
  EXPECT_FALSE(c->ConeCol->enabled());
  EXPECT_TRUE(AdTimer::ADShow);
}

// Each row is a moment after the bowl tap; the cone stays untouchable until the bowl has gone.
TEST_F(ConeCounter, TheBowlPoursIntoTheConeOnceAndThePouringConeTakesNoPress) {
  Begin();
  Seconds(0.55);
  Tap(*c->Bowl);
  Mark();
  EXPECT_FALSE(c->BowlIndi->activeSelf());
  EXPECT_FALSE(c->BowlCol->enabled());
  struct Moment {
    double at;
    float tilt;  // kTurning while the bowl turns
    bool pouring, stream;
  };
  // The sound runs from the row at 0.55 to the one at 3.45 and is off at 3.55, where the bowl is
  // turning back. The stream object remains active through the last row.
  const Moment moments[] = {{0.45, kTurning, false, false}, {0.55, 60.8f, true, true}, {2.0, 60.8f, true, true},
                            {3.45, 60.8f, true, true},      {3.55, kTurning, false, true}, {3.85, 0, false, true}};
  for (const Moment& m : moments) {
    At(m.at);
    SCOPED_TRACE(m.at);
    if (m.tilt != kTurning) {
      EXPECT_NEAR(c->Bowl->transform.localEulerAngles.z, m.tilt, 0.5f);
    }
    EXPECT_EQ(c->PourSound->IsPlaying(), m.pouring);
    EXPECT_EQ(c->PourAnim->activeSelf(), m.stream) << "the stream is left on once it has run";
    // One finger presses the cone and another the bowl in the same frame, at every row. An
    // accepted cone press would hide the cone and show the tied one.
    engine.input().QueuePress(Aim(*c->Cone));
    engine.input().QueuePress(Aim(*c->Bowl), 1);
    Frames(1);
    engine.input().QueueRelease(Aim(*c->Cone));
    engine.input().QueueRelease(Aim(*c->Bowl), 1);
    EXPECT_TRUE(c->Cone->activeSelf()) << "the cone is not yet touchable";
    EXPECT_FALSE(c->ReadyCone->activeSelf());
    EXPECT_FALSE(c->ConeCol->enabled());
  }
  EXPECT_NEAR(c->BowlCaramel->transform.localScale.x, 0, 1e-4);
  EXPECT_NEAR(c->ConeCaramel->transform.localScale.x, CaramelCone::kConeFullScale, 1e-4);
  // The cone may be tapped at 4.15 s although the bowl reaches its place off to the right only by
  // 4.4 s, so the two overlap.
  At(4.15);
  EXPECT_TRUE(c->ConeCol->enabled()) << "while the bowl is still hopping away";
  EXPECT_TRUE(c->ConeIndi->activeSelf());
  EXPECT_FALSE(c->BowlCol->enabled()) << "the bowl's tap was its only one";
  At(4.4);
  ExpectAt(*c->Bowl, {10, 2, 0});
}

TEST_F(ConeCounter, TheTiedConePulsesHopsAwayAndTheBatterSceneFollowsWithAnInterstitialDue) {
  PourTheBowl();
  // Cleared first, so that the true at the end can only come from the hand-off.
  AdTimer::ADShow = false;
  engine.input().QueuePress(Aim(*c->Cone));
  // Both presses are queued before the frame runs. The handler still has to start one sequence, or
  // opened would hold two scenes.
  engine.input().QueuePress(Aim(*c->Cone), 1);  // a second finger in the same frame
  Mark();
  Frames(1);
  engine.input().QueueRelease(Aim(*c->Cone));
  engine.input().QueueRelease(Aim(*c->Cone), 1);
  Frames(1);
  EXPECT_FALSE(c->Cone->activeSelf());
  EXPECT_TRUE(c->ReadyCone->activeSelf());
  EXPECT_TRUE(c->ConeClick_sound->IsPlaying());
  EXPECT_FALSE(c->ConeIndi->activeSelf());
  EXPECT_FALSE(c->ConeCol->enabled());

  float smallest = kReadyConeScale;
  // Stepped frame by frame because the pulse goes down and back up within 0.75 s, and a look at
  // the end alone would miss the low point of 0.75. The small tolerance keeps rounding in the
  // summed clock from adding a frame.
  while (engine.time.time + 1e-6 < mark + 0.75) {
    Frames(1);
    smallest = std::min(smallest, c->ReadyCone->transform.localScale.x);
  }
  EXPECT_NEAR(smallest, 0.75f, 0.02f) << "pulses to the pulse scale";
  EXPECT_NEAR(c->ReadyCone->transform.localScale.x, kReadyConeScale, 1e-4) << "and back";
  // The hand-off falls between 1.25 s and 1.35 s after the tap, by which time the tied cone has
  // reached its place off screen.
  At(1.25);
  EXPECT_TRUE(opened.empty());
  EXPECT_FALSE(AdTimer::ADShow);
  At(1.35);
  ExpectAt(*c->ReadyCone, {10, 2, 0});
  EXPECT_EQ(opened, std::vector<std::string>{"LoadingScene"}) << "one hand-off for the two fingers";
  EXPECT_EQ(SplashObj::LoadScene, "BatterMake");
  EXPECT_TRUE(AdTimer::ADShow) << "an interstitial is due at the loading scene";
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
}

}  // namespace
}  // namespace cakery
