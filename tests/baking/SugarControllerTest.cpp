/*
 * Plays one ingredient step from the box's flight in to its completion event and checks what the
 * player sees and feels at set times. The fixture builds the step's objects by hand, wires them to
 * a controller on a hidden object and then activates it, which starts the entry. From there a test
 * lets the box land, presses it and advances frames, reading tilt, heap scale, sounds and
 * vibrations through the fixture. Parameterised subclasses repeat that path with other starting
 * scales and vibration settings, and the last test loads the step from scene text instead.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "baking/IngredientStepsSupport.h"
#include "baking/SugarController.h"
#include "game/ScriptRegistry.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"

namespace cakery {
namespace {

const Vec3 kLanding{1.5f, 0.5f, 0};
const Vec3 kBoxExit{6, 3, 0};

// The sugar box beside the bowl, its touch area off as the scene supplies it, its press bound to OnSugarDown.
class SugarStep : public testing::IngredientStepFixture {
 protected:
  // The controller sits on a hidden object so that its references are all assigned before it is
  // activated at the end; the entry sound and flight then start with everything in place.
  SugarStep() {
    GameObject& step = HiddenObject("SugarStep");
    sugar = &step.AddComponent<SugarController>();
    sugar->BowlSugar = &Object("BowlSugar");
    sugar->BowlSugar->transform.localScale = {0.2f, 0.2f, 0.2f};
    box = &Object("SugarBox", {4, 2, 0});
    sugar->SugarBox = box;
    sugar->SugarBoxArea = &TouchArea(*box, false);
    box->AddComponent<OnDown>().OnClick.AddListener([this] { sugar->OnSugarDown(); });
    sugar->SugarPos = &Object("SugarPos", kLanding);
    sugar->ExiPos = &Object("ExiPos", kBoxExit);
    sugar->SugarPar = &Object("SugarPar").AddComponent<ParticleEmitter>();
    sugar->Indi = &Object("Indi");
    sugar->Indi->SetActive(false);
    GameObject& sounds = Object("Sounds");
    sugar->DropSound = &Sound(sounds, "pour", true);
    sugar->EnterSound = &Sound(sounds, "swoosh");
    sugar->OnComplete.AddListener([this] {
      ++completions;
      // Copies the vibration count at the moment of completion, so a test can prove the order of
      // the two and not just that both happened.
      vibrationsAtCompletion = Vibrations().size();
    });
    Frames(1);
    step.SetActive(true);
  }
  // Waits past the landing, which falls between 0.45 s and about 0.58 s after activation; a press
  // made sooner would find the touch area still off.
  void Land() { Seconds(0.6); }
  float Tilt() const { return box->transform.localEulerAngles.z; }
  float Heap() const { return sugar->BowlSugar->transform.localScale.x; }
  bool Pouring() const { return sugar->DropSound->IsPlaying() && sugar->SugarPar->IsPlaying(); }

  SugarController* sugar = nullptr;
  GameObject* box = nullptr;
  int completions = 0;
  size_t vibrationsAtCompletion = 0;
};

TEST_F(SugarStep, TheBoxBecomesTouchableOnlyOnceLanded) {
  EXPECT_TRUE(sugar->EnterSound->IsPlaying());
  Seconds(0.45);
  EXPECT_FALSE(sugar->SugarBoxArea->enabled());
  EXPECT_FALSE(sugar->Indi->activeSelf());
  Tap(*box);
  EXPECT_EQ(Tilt(), 0) << "a press before landing finds no touch area";
  // With the tap's two frames this reaches about 0.58 s after activation (0.45 + 0.03 + 0.1).
  Seconds(0.1);
  EXPECT_TRUE(sugar->SugarBoxArea->enabled());
  EXPECT_TRUE(sugar->Indi->activeSelf());
  EXPECT_NEAR(box->transform.localPosition.x, kLanding.x, 1e-3);
  EXPECT_NEAR(box->transform.localPosition.y, kLanding.y, 1e-3);
}

// What the pour shows at moments after the tap, in order; the heap grows from 0.7 s to 2.9 s.
TEST_F(SugarStep, ThePourRunsItsTimelineAndCompletesAt3Point8Seconds) {
  struct Moment {
    double at;
    bool pouring;
    // Bounds for the heap's scale, checked with a slack of 1e-4. Equal bounds pin the value; the
    // wide 0.3 to 0.9 at 1.5 s only asks that growth is under way, whatever its easing.
    float heapMin, heapMax;
    int completions;
  };
  const std::vector<Moment> moments{
      {0.1, false, 0.2f, 0.2f, 0},  {0.65, true, 0.2f, 0.2f, 0},  {1.5, true, 0.3f, 0.9f, 0},
      {2.85, true, 0.95f, 1.0f, 0}, {2.95, false, 1.0f, 1.0f, 0}, {3.75, false, 1.0f, 1.0f, 0},
      {3.85, false, 1.0f, 1.0f, 1}, {6.0, false, 1.0f, 1.0f, 1},
  };
  Land();
  Press(*box);
  EXPECT_FALSE(sugar->SugarBoxArea->enabled()) << "off in the same instant as the tap";
  EXPECT_FALSE(sugar->Indi->activeSelf());
  // The press has already used one frame, so the clock starts at 1/60 s. The first moment, 0.1 s,
  // is then 5 frames away, and the next, 0.65 s, another 33.
  double now = 1.0 / 60.0;
  for (const Moment& m : moments) {
    SCOPED_TRACE(std::to_string(m.at) + " s after the tap");
    Frames(FramesFor(m.at - now));
    now = m.at;
    EXPECT_EQ(Pouring(), m.pouring);
    EXPECT_GE(Heap(), m.heapMin - 1e-4f);
    EXPECT_LE(Heap(), m.heapMax + 1e-4f);
    EXPECT_EQ(completions, m.completions);
  }
  EXPECT_FLOAT_EQ(Heap(), 1);
  EXPECT_NEAR(Tilt(), 0, 1e-3);
  EXPECT_NEAR(box->transform.localPosition.x, kBoxExit.x, 1e-3);
  EXPECT_EQ(Vibrations(), std::vector<int>{10});
  EXPECT_EQ(vibrationsAtCompletion, 1u) << "the vibration comes before the completion";
}

TEST_F(SugarStep, TheBoxTiltsOverTheBowlWhilePouring) {
  Land();
  Tap(*box);
  Seconds(0.6);
  EXPECT_NEAR(Tilt(), 110, 1e-2);
}

TEST_F(SugarStep, TapsDuringThePourAreIgnored) {
  Land();
  Press(*box);
  // Counts frames since the first press, which itself took one. Each round adds 30 frames of
  // waiting and 2 for the tap, so six rounds end at 1 + 6 * 32 = 193 frames, about 3.2 s into the
  // pour.
  int framesSinceTap = 1;
  // Presses on the box and direct calls from any other binding, all through the pour.
  for (int i = 0; i < 6; ++i) {
    Seconds(0.5);
    Tap(*box);
    sugar->OnSugarDown();
    framesSinceTap += FramesFor(0.5) + 2;
    EXPECT_FALSE(sugar->SugarBoxArea->enabled());
    EXPECT_FALSE(sugar->Indi->activeSelf());
  }
  // Goes from frame 193 to frame 225, which is 3.75 s, just short of the end of the first pour.
  // The 0.1 s after it crosses 3.8 s.
  Frames(FramesFor(3.75) - framesSinceTap);
  EXPECT_EQ(completions, 0);
  Seconds(0.1);
  EXPECT_EQ(completions, 1) << "the first pour was not restarted";
  // Runs on to about 7.85 s. A second pour begun by the last ignored press at 3.2 s would complete
  // near 7.0 s and raise the count to 2.
  Seconds(4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Vibrations(), std::vector<int>{10});
}

class SugarHeap : public SugarStep, public ::testing::WithParamInterface<float> {};

TEST_P(SugarHeap, EndsAtFullSizeWhateverItsStartingScale) {
  const float start = GetParam();
  // Replaces the fixture's 0.2 after the step is active but before the pour, so the growth has to
  // start from the scale it finds then.
  sugar->BowlSugar->transform.localScale = {start, start, start};
  Land();
  Tap(*box);
  // The tap's two frames bring this to about 0.68 s, just before the heap starts to change at 0.7
  // s, so the starting scale must still be there exactly.
  Seconds(0.65);
  EXPECT_EQ(Heap(), start) << "the heap waits for the sugar to fall";
  Seconds(3.3);
  EXPECT_EQ(sugar->BowlSugar->transform.localScale, (Vec3{1, 1, 1}));
}

// Covers a heap growing from nothing, one growing from part size, one already at full size and one
// that has to shrink from 1.4 to 1.
INSTANTIATE_TEST_SUITE_P(StartingScales, SugarHeap, ::testing::Values(0.0f, 0.35f, 1.0f, 1.4f));

class SugarVibration : public SugarStep, public ::testing::WithParamInterface<std::pair<int, std::vector<int>>> {};

TEST_P(SugarVibration, FollowsThePlayersSetting) {
  // Written after the fixture has activated the step, so the silent case passes only if the
  // setting is looked up later than that.
  engine.store().SetInt("Vib", GetParam().first);
  Land();
  Tap(*box);
  Seconds(4);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Vibrations(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Settings, SugarVibration,
                         ::testing::Values(std::pair{1, std::vector<int>{10}}, std::pair{0, std::vector<int>{}}));

using SugarSceneFile = testing::IngredientStepFixture;

// The caramel scene uses the same controller: its completion goes wherever the scene sends it.
TEST_F(SugarSceneFile, WiresTheBoxByNameInAnyScene) {
  ClassRegistry registry;
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [
    { "name": "BowlSugar", "scale": [0.1, 0.1, 1] }, { "name": "SugarPos", "position": [1, 0.5, 0] },
    { "name": "ExiPos", "position": [6, 3, 0] }, { "name": "Indi", "active": false }, { "name": "Spatula", "active": false },
    { "name": "SugarPar", "components": [ { "type": "ParticleEmitter" } ] },
    { "name": "Drop", "components": [ { "type": "SoundSource", "clip": "sounds/pour.wav", "loop": true } ] },
    { "name": "Enter", "components": [ { "type": "SoundSource", "clip": "sounds/swoosh.wav" } ] },
    { "name": "SugarBox", "position": [4, 2, 0], "components": [ { "type": "BoxCollider", "enabled": false } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@SugarStep.OnSugarDown" } ] } ] },
    { "name": "SugarStep", "active": false, "scripts": [ { "class": "SugarController", "BowlSugar": "@BowlSugar",
        "SugarBox": "@SugarBox", "SugarPos": "@SugarPos", "ExiPos": "@ExiPos", "SugarPar": "@SugarPar", "Indi": "@Indi",
        "_SugarBox": "@SugarBox", "DropSound": "@Drop", "EnterSound": "@Enter",
        "OnComplete": [ { "call": "@Spatula.SetActive", "args": [true] } ] } ] }
  ]})",
                                              "1.CaramelMaking");
  engine.OpenScene(std::move(scene));
  Frames(1);
  // The step is inactive in the scene text, so its entry begins here and the waits below count
  // from this point.
  engine.Find("SugarStep")->SetActive(true);
  Seconds(0.6);
  Tap(*engine.Find("SugarBox"));
  Seconds(3.9);
  EXPECT_FLOAT_EQ(engine.Find("BowlSugar")->transform.localScale.y, 1);
  // The spatula starts inactive and is switched on by the scene's OnComplete entry, so this shows
  // that the completion reached the target named in the scene.
  EXPECT_TRUE(engine.Find("Spatula")->activeSelf());
}

}  // namespace
}  // namespace cakery
