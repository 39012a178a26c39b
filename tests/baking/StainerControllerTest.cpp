/*
 * Checks the flour step, in which holding the sieve moves flour into the bowl and the release
 * after the bowl is full completes the step. Presses go through the input layer and a relay to the
 * script, and progress is read back from object scales and the bar's fill amount. Most tests call
 * Land first, so that the sieve has finished growing before it is pressed. Expected values follow
 * from fixed rates per second at 60 frames a second, counted in whole frames. The last test loads
 * a small scene from text to check that the same wiring works by name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "baking/IngredientStepsSupport.h"
#include "baking/StainerController.h"
#include "game/ScriptRegistry.h"
#include "platform/core/UIImage.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {
namespace {

const Vec3 kSieveExit{5, 3, 0};

// The sieve over an empty bowl, its press and release bound to the step as the scene binds them.
class FlourStep : public testing::IngredientStepFixture {
 protected:
  FlourStep() {
    // The step stays hidden while its fields are bound and is activated last, so it begins with
    // everything in place.
    GameObject& step = HiddenObject("FlourStep");
    flour = &step.AddComponent<StainerController>();
    sieve = &Object("Stainer", {0, 1, 0});
    sieve->transform.localScale = {0.2f, 0.2f, 1};
    TouchArea(*sieve, true).size = {4, 3};
    auto& relay = sieve->AddComponent<OnDown>();
    relay.OnClick.AddListener([this] { flour->OnStainerDown(); });
    relay.OnUp.AddListener([this] { flour->OnStainerUp(); });
    flour->Stainer = sieve;
    flour->StainerFlour = &Object("StainerFlour");
    flour->BowlFlour = &Object("BowlFlour");
    // The height of this object is the amount of flour in the bowl: 0 is empty, and the step
    // counts it as full from 0.6.
    flour->BowlFlour->transform.localScale = {1, 0, 1};
    flour->destPos = &Object("destPos", kSieveExit);
    flour->Indi = &Object("Indi");
    flour->Indi->SetActive(false);
    flour->FlourPar = &Object("FlourPar").AddComponent<ParticleEmitter>();
    flour->StainerSound = &Sound(Object("Sounds"), "sieve", true);
    flour->bar = &Object("Bar");
    flour->bar->SetActive(false);
    flour->fillBar = &Object("Fill", {}, flour->bar.Get()).AddComponent<UIImage>();
    flour->fillBar->fillAmount = 0;
    flour->OnComplete.AddListener([this] { ++completions; });
    Frames(1);
    step.SetActive(true);
  }
  // The sieve's growth to 0.51 ends within 0.4 s, and by then the indicator is showing.
  void Land() { Seconds(0.4); }
  // Holds the sieve for this many frames, the press frame included, then lets go.
  void Hold(int frames) {
    Press(*sieve);
    Frames(frames - 1);
    Release(*sieve);
  }
  float Heap() const { return flour->BowlFlour->transform.localScale.y; }
  float SieveFlour() const { return flour->StainerFlour->transform.localScale.y; }
  float Fill() const { return flour->fillBar->fillAmount; }
  bool Sieving() const { return flour->FlourPar->IsPlaying() && flour->StainerSound->IsPlaying(); }

  StainerController* flour = nullptr;
  GameObject* sieve = nullptr;
  int completions = 0;
};

TEST_F(FlourStep, BeginsByShowingTheBarAndGrowingTheSieve) {
  EXPECT_TRUE(flour->bar->activeSelf());
  EXPECT_FALSE(flour->Indi->activeSelf());
  Land();
  EXPECT_NEAR(sieve->transform.localScale.x, 0.51f, 1e-4);
  EXPECT_TRUE(flour->Indi->activeSelf());
}

TEST_F(FlourStep, HoldingShakesTheSieveAndSievesAtFixedRates) {
  Land();
  Press(*sieve);
  EXPECT_FALSE(flour->Indi->activeSelf());
  EXPECT_TRUE(flour->IsFlouring());
  // Each extreme starts on the far side of the range, so the first sample replaces it.
  float left = 1, right = -1;
  // With the press frame, these 59 frames make 60, which is the full second that the amounts below
  // assume.
  for (int i = 0; i < 59; ++i) {
    Frames(1);
    left = std::min(left, sieve->transform.localPosition.x);
    right = std::max(right, sieve->transform.localPosition.x);
    EXPECT_TRUE(Sieving());
  }
  // The sieve has to come within 0.05 of both ends of its swing, and the next two checks forbid
  // going past 0.7 on either side.
  EXPECT_NEAR(left, -0.7f, 0.05f);
  EXPECT_NEAR(right, 0.7f, 0.05f);
  EXPECT_GE(left, -0.7f - 1e-4f);
  EXPECT_LE(right, 0.7f + 1e-4f);
  // One second of sieving, counted from the press frame.
  EXPECT_NEAR(Heap(), 0.18f, 1e-4);
  // The sieve loses 0.19 a second while the bowl gains 0.18. The bar needs 3.3 s to fill and an
  // empty bowl about 3.33 s, so the bar is full slightly before the bowl.
  EXPECT_NEAR(SieveFlour(), 0.81f, 1e-4);
  EXPECT_NEAR(Fill(), 1 / 3.3f, 1e-4);
  // The depth was built as 1 and reads 0 after sieving, so the step writes it along with the
  // height.
  EXPECT_EQ(flour->BowlFlour->transform.localScale.z, 0);
  EXPECT_EQ(flour->StainerFlour->transform.localScale.z, 0);
  EXPECT_EQ(flour->BowlFlour->transform.localScale.x, 1) << "only the height grows";
}

TEST_F(FlourStep, ASecondFingerDoesNotStackASecondShake) {
  Land();
  Press(*sieve);
  Seconds(0.1);
  // The last argument marks this as another finger, pressing while the first is still down. The
  // sieve must still have one tween, not two shakes pulling at it.
  engine.input().QueuePress(engine.input().TargetPoint(*sieve), 1);
  Frames(1);
  EXPECT_EQ(engine.tweens().IsTweening(*sieve), 1);
  EXPECT_TRUE(Sieving());
}

TEST_F(FlourStep, ProgressAddsUpAcrossPresses) {
  Land();
  for (int press = 1; press <= 3; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    Hold(FramesFor(0.5));
    EXPECT_FALSE(flour->IsFlouring());
    EXPECT_TRUE(flour->Indi->activeSelf());
    EXPECT_FALSE(flour->StainerSound->IsPlaying());
    EXPECT_FALSE(flour->FlourPar->IsPlaying());
    // The amounts are compared exactly across the pause, because nothing may be added while the
    // sieve is up. Each half second of holding adds 0.09 to the heap, so three presses reach 0.27
    // and stay well short of full.
    const float heap = Heap(), fill = Fill();
    Seconds(0.5);
    EXPECT_EQ(Heap(), heap) << "nothing falls during a pause";
    EXPECT_EQ(Fill(), fill);
    EXPECT_NEAR(sieve->transform.localPosition.x, 0, 1e-4) << "the sieve is back in the middle";
    EXPECT_NEAR(Heap(), 0.09f * press, 1e-4);
    EXPECT_NEAR(Fill(), 0.5f * press / 3.3f, 1e-4);
  }
  EXPECT_EQ(completions, 0);
}

TEST_F(FlourStep, AFullBowlWaitsForTheReleaseAndFinishesOnce) {
  Land();
  Press(*sieve);
  // 3.5 s is longer than the 3.33 s needed, so the last frames press on with a bowl that is
  // already full.
  for (int i = 0; i < FramesFor(3.5); ++i) {
    Frames(1);
    ASSERT_LE(Fill(), 1.0f) << "the bar never passes full";
  }
  EXPECT_GE(Heap(), 0.6f);
  // One frame adds 0.18 / 60 = 0.003, so growth that stops on the first frame at or past 0.6 stays
  // below this bound.
  EXPECT_LT(Heap(), 0.6f + 0.18f / 60 + 1e-4f) << "at most one frame's growth past full";
  EXPECT_EQ(Fill(), 1.0f);
  const float heap = Heap();
  Seconds(0.5);
  EXPECT_EQ(Heap(), heap) << "a full bowl takes no more flour";
  EXPECT_TRUE(Sieving()) << "the finger is still down";
  EXPECT_EQ(completions, 0);

  Release(*sieve);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Sieving());
  EXPECT_FALSE(flour->Indi->activeSelf());
  EXPECT_FALSE(sieve->GetComponent<BoxCollider2D>()) << "the sieve cannot be pressed again";
  EXPECT_EQ(Vibrations(), std::vector<int>{10});
  Seconds(0.4);
  EXPECT_NEAR(sieve->transform.localPosition.x, kSieveExit.x, 1e-3);
  EXPECT_NEAR(sieve->transform.localPosition.y, kSieveExit.y, 1e-3);
  EXPECT_TRUE(flour->bar->activeSelf()) << "hiding the bar is the scene's business";

  Tap(*sieve);
  // The handlers are called directly because the sieve no longer has a touch area, so the script
  // itself must ignore input after completion.
  flour->OnStainerDown();
  flour->OnStainerUp();
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(Sieving());
}

TEST_F(FlourStep, ABarStartedNearlyFullStopsAtFull) {
  // One second would take the bar from 0.9 to about 1.2, so it must be capped at 1. The heap
  // reaches only 0.18, which shows that completion depends on the bowl and not on the bar.
  flour->fillBar->fillAmount = 0.9f;
  Land();
  Hold(FramesFor(1));
  EXPECT_EQ(Fill(), 1.0f);
  EXPECT_EQ(completions, 0);
}

// Starts the step with a bowl that already counts as full, once exactly at the limit of 0.6 and
// once above it. The press itself then completes the step, and the release that follows must not
// complete it again.
class FullBowl : public FlourStep, public ::testing::WithParamInterface<float> {};

TEST_P(FullBowl, APressFinishesAtOnceWithoutShaking) {
  flour->BowlFlour->transform.localScale.y = GetParam();
  Land();
  Press(*sieve);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(flour->IsFlouring());
  EXPECT_FALSE(Sieving());
  EXPECT_LT(sieve->transform.localPosition.x, 0.7f - 1e-3f) << "no shake started";
  EXPECT_EQ(Heap(), GetParam());
  // No sieving took place, so the bar was never moved.
  EXPECT_EQ(Fill(), 0);
  // The release of that same press still reaches the relay.
  Release(*sieve);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Vibrations(), std::vector<int>{10});
}

INSTANTIATE_TEST_SUITE_P(StartingHeights, FullBowl, ::testing::Values(0.6f, 0.85f));

class FlourVibration : public FlourStep, public ::testing::WithParamInterface<std::pair<int, std::vector<int>>> {};

TEST_P(FlourVibration, FollowsThePlayersSetting) {
  engine.store().SetInt("Vib", GetParam().first);
  // From 0.55 the bowl needs 0.05 / 0.18, about 0.28 s, so a hold of half a second fills it and
  // the release completes the step. Completion is expected with vibration off as well; only the
  // buzz depends on the setting.
  flour->BowlFlour->transform.localScale.y = 0.55f;
  Land();
  Hold(FramesFor(0.5));
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Vibrations(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Settings, FlourVibration,
                         ::testing::Values(std::pair{1, std::vector<int>{10}}, std::pair{0, std::vector<int>{}}));

using FlourSceneFile = testing::IngredientStepFixture;

// The batter scene binds the sieve's press and release through its relay, and the completion shows the whisking.
TEST_F(FlourSceneFile, WiresTheSieveByName) {
  ClassRegistry registry;
  // The class names in the scene text are looked up in this registry, so both sets are registered
  // before loading.
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [
    { "name": "Stainer", "position": [0, 1, 0], "scale": [0.2, 0.2, 1],
      "components": [ { "type": "BoxCollider", "size": [4, 3] } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@FlourStep.OnStainerDown" } ],
                     "OnUp": [ { "call": "@FlourStep.OnStainerUp" } ] } ] },
    { "name": "StainerFlour" }, { "name": "BowlFlour", "scale": [1, 0.5, 1] }, { "name": "destPos", "position": [5, 3, 0] },
    { "name": "Indi", "active": false }, { "name": "Whisk", "active": false },
    { "name": "FlourPar", "components": [ { "type": "ParticleEmitter" } ] },
    { "name": "Sieve", "components": [ { "type": "SoundSource", "clip": "sounds/sieve.wav", "loop": true } ] },
    { "name": "Canvas", "components": [ { "type": "Canvas" }, { "type": "RectTransform" } ], "children": [
      { "name": "Bar", "active": false, "components": [ { "type": "RectTransform" } ], "children": [
        { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image", "fillAmount": 0 } ] } ] } ] },
    { "name": "FlourStep", "active": false, "scripts": [ { "class": "StainerController", "Stainer": "@Stainer",
        "StainerFlour": "@StainerFlour", "BowlFlour": "@BowlFlour", "destPos": "@destPos", "Indi": "@Indi",
        "FlourPar": "@FlourPar", "StainerSound": "@Sieve", "bar": "@Canvas/Bar", "fillBar": "@Canvas/Bar/Fill",
        "OnComplete": [ { "call": "@Whisk.SetActive", "args": [true] } ] } ] }
  ]})",
                                              "BatterMake");
  engine.OpenScene(std::move(scene));
  Frames(1);
  engine.Find("FlourStep")->SetActive(true);
  Seconds(0.4);
  GameObject& stainer = *engine.Find("Stainer");
  EXPECT_TRUE(engine.Find("Canvas/Bar")->activeSelf());
  Press(stainer);
  // The bowl starts at 0.5 and needs about 0.56 s more, so one second is enough. Whisk starts
  // inactive, so finding it active below shows that the completion call was bound and ran.
  Seconds(1);
  Release(stainer);
  EXPECT_TRUE(engine.Find("Whisk")->activeSelf());
  EXPECT_FALSE(stainer.GetComponent<BoxCollider2D>());
}

}  // namespace
}  // namespace cakery
