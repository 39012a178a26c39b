/*
 * Drives the egg step of the batter scene through real presses and simulated time, checking the
 * drop onto a mark, the crack on the first tap, the break on the second, and the completion that
 * follows. The fixture builds the step by hand, binds the first tap to EggWork and wakes it; each
 * test then advances the clock to the phase it wants before pressing. Order matters throughout:
 * the crack has to end before a second tap counts, and completion comes 0.4 s after the break. The
 * last test loads the same wiring from scene text, so field and handler names are checked as well.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "baking/EggController.h"
#include "baking/IngredientStepsSupport.h"
#include "game/ScriptRegistry.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"

namespace cakery {
namespace {

// The two images differ so a test can tell from the renderer alone whether the egg has cracked
// yet.
constexpr const char* kWhole = "art/batter/egg.svg";
constexpr const char* kCracked = "art/batter/egg_cracked.svg";
// The three marks lie at different points, so a position check tells which stage of the movement
// the egg has reached.
const Vec3 kStart{0, 0, 0};
const Vec3 kCrack{0.6f, -0.4f, 0};
const Vec3 kEggOpenPos{0, 1, 0};

// The egg above the bowl, its first press bound to EggWork as the scene binds it, and its step woken.
class EggStep : public testing::IngredientStepFixture {
 protected:
  EggStep() {
    // The step stays hidden while its fields are filled in, because waking it starts the drop at
    // once and the drop needs its marks and sounds.
    GameObject& step = HiddenObject("EggStep");
    egg = &step.AddComponent<EggController>();
    egg->StartPos = &Object("StartPos", kStart);
    egg->CrackPos = &Object("CrackPos", kCrack);
    egg->OpenPos = &Object("OpenPos", kEggOpenPos);
    egg->CrackeSp = kCracked;
    // Three units above the landing mark, which leaves a visible fall for the test that looks at
    // the egg halfway.
    eggObject = &Object("Egg", {0, 3, 0});
    egg->Egg = eggObject;
    egg->EggSp = &eggObject->AddComponent<SpriteRenderer>();
    egg->EggSp->image = kWhole;
    // The touch area is on from the start, so a press during the fall already counts as the first
    // tap.
    egg->EggCol = &TouchArea(*eggObject, true);
    egg->EggDown = &eggObject->AddComponent<OnDown>();
    // This is the one listener present before the crack, which is why tests expect a listener
    // count of 1 first and 2 once the second-tap handler is added.
    egg->EggDown->OnClick.AddListener([this] { egg->EggWork(); });
    egg->EggIndi = &Object("EggIndi");
    egg->EggIndi->SetActive(false);
    egg->EggAnim = &Object("EggAnim");
    egg->EggAnim->SetActive(false);
    GameObject& sounds = Object("Sounds");
    egg->EggClick = &Sound(sounds, "egg_crack");
    egg->EggBreak = &Sound(sounds, "egg_break");
    egg->EnterSound = &Sound(sounds, "pop");
    // Counted rather than flagged, so a completion raised twice would show up.
    egg->OnComplete.AddListener([this] { ++completions; });
    Frames(1);
    // Must come last: the drop and its entry sound begin here, before another frame has run.
    step.SetActive(true);
  }
  // The drop ends somewhere between 0.5 s and 0.65 s after waking, so 0.7 s leaves the egg at rest
  // with its hint showing.
  void Land() { Seconds(0.7); }
  // First tap and the whole crack, until the egg waits for the second tap.
  void Crack() {
    Tap(*eggObject);
    // Longer than the 1.01 s crack, so the touch area is on again when this returns.
    Seconds(1.1);
  }
  bool HintShown() const { return egg->EggIndi->activeSelf(); }
  bool TouchOn() const { return egg->EggCol->enabled(); }

  EggController* egg = nullptr;
  GameObject* eggObject = nullptr;
  int completions = 0;
};

TEST_F(EggStep, DropsOntoItsMarkAndShowsTheHintOnceLanded) {
  EXPECT_TRUE(egg->EnterSound->IsPlaying());
  EXPECT_TRUE(TouchOn()) << "the scene's touch area is left as it is";
  Seconds(0.5);
  EXPECT_FALSE(HintShown());
  // Together with the hint check at 0.5 s this brackets the landing: not yet down here, down 0.15
  // s later.
  EXPECT_GT(eggObject->transform.localPosition.y, kStart.y + 0.05f) << "still on its way";
  Seconds(0.15);
  EXPECT_TRUE(HintShown());
  ExpectAt(*eggObject, kStart);
  EXPECT_TRUE(TouchOn());
}

TEST_F(EggStep, CrackingKeepsTheTouchAreaOffUntilTheEggIsOpen) {
  Land();
  Press(*eggObject);
  EXPECT_FALSE(TouchOn()) << "off in the same handler that took the tap";
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(egg->EggClick->IsPlaying());
  Release(*eggObject);
  // Presses all through the 1.01 s crack find no touch area and add no second-tap handler.
  for (int i = 0; i < 9; ++i) {
    // At 60 frames a second a round takes two tap frames plus 0.075 s, about 0.11 s. The ninth
    // check therefore falls near 0.9 s, still inside the 1.01 s crack.
    SCOPED_TRACE("press " + std::to_string(i));
    EXPECT_FALSE(TouchOn());
    EXPECT_FALSE(egg->EggAnim->activeSelf());
    EXPECT_EQ(egg->EggDown->OnClick.Listeners().size(), 1u);
    Tap(*eggObject);
    Seconds(0.075);
  }
  // Nine rounds end close to 1 s after the press, and this last stretch carries the clock past the
  // end of the crack.
  Seconds(0.1);
  EXPECT_TRUE(TouchOn());
  EXPECT_TRUE(HintShown());
  EXPECT_EQ(egg->EggSp->image, kCracked);
  ExpectAt(*eggObject, kEggOpenPos);
  EXPECT_EQ(egg->EggDown->OnClick.Listeners().size(), 2u) << "the second-tap handler, added once";
  // One entry despite the nine extra taps, so the ignored presses did not vibrate either.
  EXPECT_EQ(Vibrations(), std::vector<int>{20});
  EXPECT_EQ(completions, 0);
}

TEST_F(EggStep, TheCrackHitsTheRimMarkBeforeJumpingOpen) {
  Land();
  Press(*eggObject);
  Frames(FramesFor(0.6));  // the knock lands 0.01 s before the jump to the open mark
  ExpectAt(*eggObject, kCrack);
  EXPECT_EQ(egg->EggSp->image, kWhole) << "the cracks show only after the knock";
}

TEST_F(EggStep, SecondTapBreaksTheEggExactlyOnce) {
  Land();
  Crack();
  Press(*eggObject);
  EXPECT_FALSE(TouchOn());
  EXPECT_FALSE(HintShown());
  EXPECT_TRUE(egg->EggAnim->activeSelf());
  EXPECT_FALSE(eggObject->activeSelf());
  EXPECT_TRUE(egg->EggBreak->IsPlaying());
  Release(*eggObject);
  // Whatever else reaches the handlers while it breaks changes nothing.
  egg->EggClick2();
  // EggWork stays bound beside the second-tap handler, so it has to ignore calls that come after
  // the crack has begun.
  egg->EggWork();
  Tap(*eggObject);
  // Release and the extra tap took three frames, so about 0.35 s have passed since the break, just
  // short of 0.4 s. The next 0.1 s crosses it.
  Seconds(0.3);
  EXPECT_EQ(completions, 0) << "raised 0.4 s after the break";
  Seconds(0.1);
  EXPECT_EQ(completions, 1);
  // A late call after completion must not start another break; the full second that follows is
  // long enough for a second completion to appear.
  egg->EggClick2();
  Seconds(1);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(egg->EggSp->image, kCracked);
  EXPECT_EQ(Vibrations(), std::vector<int>{20}) << "the second tap does not vibrate";
}

TEST_F(EggStep, APressDuringTheDropIsTheFirstTap) {
  Seconds(0.2);
  Tap(*eggObject);
  EXPECT_FALSE(TouchOn());
  // Brings the clock to about 0.73 s after waking, past the normal landing time but only halfway
  // through the crack begun by the early tap.
  Seconds(0.5);
  EXPECT_FALSE(HintShown()) << "the end of the drop must not bring the hint back while cracking";
  EXPECT_FALSE(TouchOn());
  Seconds(0.6);
  ExpectAt(*eggObject, kEggOpenPos);
  EXPECT_TRUE(HintShown());
  EXPECT_TRUE(TouchOn());
  Tap(*eggObject);
  Seconds(0.5);
  EXPECT_EQ(completions, 1);
}

TEST_F(EggStep, WithoutCallbacksTheStepEndsOnTheBreak) {
  // Takes away the fixture's own counter too, so the test looks at the objects and the sequence
  // count instead of completions.
  egg->OnComplete.RemoveAllListeners();
  Land();
  Crack();
  Tap(*eggObject);
  Seconds(1);
  EXPECT_TRUE(egg->EggAnim->activeSelf());
  EXPECT_FALSE(eggObject->activeSelf());
  // Zero running sequences shows that nothing is left waiting to raise a completion nobody listens
  // for.
  EXPECT_EQ(egg->RunningSequences(), 0);
}

class EggVibration : public EggStep, public ::testing::WithParamInterface<std::pair<int, std::vector<int>>> {};

TEST_P(EggVibration, FollowsThePlayersSetting) {
  // Written after the fixture has woken the step with the setting at 1, so the new value must
  // still take effect at the tap.
  engine.store().SetInt("Vib", GetParam().first);
  Land();
  Crack();
  Tap(*eggObject);
  Seconds(0.5);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(Vibrations(), GetParam().second);
}

// The value 2 vibrates just as 1 does, while 0 silences the egg; the step completes in all three
// cases.
INSTANTIATE_TEST_SUITE_P(Settings, EggVibration,
                         ::testing::Values(std::pair{1, std::vector<int>{20}}, std::pair{0, std::vector<int>{}},
                                           std::pair{2, std::vector<int>{20}}));

using EggSceneFile = testing::IngredientStepFixture;

// The batter scene wires the egg by its field and handler names, and its completion shows the sugar step.
TEST_F(EggSceneFile, WiresTheEggByName) {
  ClassRegistry registry;
  RegisterEngineClasses(registry);
  RegisterGameScripts(registry);
  // The same "@Egg" reference fills fields of different types: the object itself, its renderer,
  // its touch area and its press relay. Sugar starts inactive so its activation can be traced to
  // OnComplete.
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [
    { "name": "StartPos", "position": [0, 0, 0] }, { "name": "CrackPos", "position": [0.5, -0.3, 0] },
    { "name": "OpenPos", "position": [0, 0.8, 0] },
    { "name": "Egg", "position": [0, 3, 0], "components": [ { "type": "Sprite", "image": "art/batter/egg.svg" },
        { "type": "BoxCollider", "size": [1, 1] } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@EggStep.EggWork" } ] } ] },
    { "name": "EggIndi", "active": false }, { "name": "EggAnim", "active": false }, { "name": "Sugar", "active": false },
    { "name": "Crack", "components": [ { "type": "SoundSource", "clip": "sounds/egg_crack.wav" } ] },
    { "name": "Break", "components": [ { "type": "SoundSource", "clip": "sounds/egg_break.wav" } ] },
    { "name": "Enter", "components": [ { "type": "SoundSource", "clip": "sounds/pop.wav" } ] },
    { "name": "EggStep", "scripts": [ { "class": "EggController", "StartPos": "@StartPos", "CrackPos": "@CrackPos",
        "OpenPos": "@OpenPos", "CrackeSp": "art/batter/egg_cracked.svg", "Egg": "@Egg", "EggSp": "@Egg",
        "EggIndi": "@EggIndi", "EggAnim": "@EggAnim", "EggCol": "@Egg", "EggClick": "@Crack", "EggBreak": "@Break",
        "EnterSound": "@Enter", "EggDown": "@Egg",
        "OnComplete": [ { "call": "@Sugar.SetActive", "args": [true] } ] } ] }
  ]})",
                                              "BatterMake");
  engine.OpenScene(std::move(scene));
  Frames(1);
  // The step is active in the scene text, so the drop starts with the scene and needs the same 0.7
  // s as in the fixture.
  Seconds(0.7);
  GameObject& sceneEgg = *engine.Find("Egg");
  Tap(sceneEgg);
  Seconds(1.1);
  EXPECT_EQ(sceneEgg.GetComponent<SpriteRenderer>()->image, "art/batter/egg_cracked.svg");
  Tap(sceneEgg);
  // Covers the 0.4 s between break and completion, after which OnComplete has switched Sugar on.
  Seconds(0.5);
  EXPECT_TRUE(engine.Find("EggAnim")->activeSelf());
  EXPECT_TRUE(engine.Find("Sugar")->activeSelf());
}

}  // namespace
}  // namespace cakery
