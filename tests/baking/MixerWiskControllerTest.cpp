/*
 * Exercises the whisking step from the choice of a tool to the bowl leaving the scene. A choice
 * moves the tool into place and opens the touch areas; presses and releases then reach the step
 * through the relays, and holding advances the batter, the bar and the vibration pulses. A release
 * on the finished batter frame ends the whisking, after which the bowl leaves directly or waits
 * for the ad panel, and completion follows once. Static state such as the controller instance and
 * the ad flags is shared across tests, so the fixture resets it before and after each one. The
 * final test repeats the flow from scene text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "ads/AnimCom.h"
#include "baking/MixerWiskController.h"
#include "flow/AdTimer.h"
#include "game/ScriptRegistry.h"
#include "platform/animation/EffectClasses.h"
#include "platform/animation/FrameAnimator.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "platform/input/Input.h"
#include "platform/input/OnDown.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "platform/tween/TweenEngine.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// The switch images differ so the renderer shows whether the mixer has been turned on.
constexpr const char* kSwitchOff = "art/batter/switch_off.svg";
constexpr const char* kSwitchOn = "art/batter/switch_on.svg";
constexpr float kBatterFps = 8;  // 17 frames: the finished frame shows after 2 s of holding
// Start places, bowl places and the exit are all distinct, so one position check tells whether a
// tool is waiting, in use or gone.
const Vec3 kMixerStart{-5, -2, 0};
const Vec3 kWiskStart{5, -2, 0};
const Vec3 kBlenderPos{-1.5f, 0.5f, 0};
const Vec3 kWhiskPos{1.5f, 0.5f, 0};
const Vec3 kExit{0, 6, 0};

std::vector<std::string> BatterFrames() {
  std::vector<std::string> frames;
  // The file names matter: the animator reports the current frame by its base name, so the
  // finished frame reads as "17".
  for (int i = 1; i <= 17; ++i) frames.push_back("art/batter/" + std::to_string(i) + ".svg");
  return frames;
}

// The whisking step built as the batter scene has it: two tools whose press and release reach the step through
// their press relays, the batter's flip-book on its sprite, the bar, and a vibration setting that is on.
class MixerWiskStep : public testing::EngineFixture {
 protected:
  MixerWiskStep() {
    // Clears the controller instance and ad flags that an earlier test in the same process may
    // have left set.
    ResetGameStatics();
    RegisterAdBreaks(AdBreaks::Global());
    OpenEmptyScene("BatterMake");
    engine.store().SetInt("Vib", 1);
    GameObject& step = engine.CreateObject("WiskStep");
    // Hidden until every field is set, since the step takes the instance and shows its bar as it
    // starts.
    step.SetActive(false);
    wisk = &step.AddComponent<MixerWiskController>();
    // Passes the step's own collider field by reference, so Tool both creates the touch area and
    // wires it to the step.
    mixer = &Tool("Mixer", kMixerStart, wisk->MixerCol);
    whisk = &Tool("Wisk", kWiskStart, wisk->WiskCol);
    wisk->Mixer = mixer;
    wisk->Wisk = whisk;
    wisk->MixerAnim = &mixer->AddComponent<FrameAnimator>();
    wisk->MixerAnim->frames = {"art/batter/mixer_a.svg", "art/batter/mixer_b.svg"};
    // Starts disabled, so finding it enabled later proves that the step switched the mixer on.
    wisk->MixerAnim->SetEnabled(false);
    wisk->Indi = &Hidden("Indi");
    wisk->ExitPos = &engine.CreateObject("ExitPos");
    wisk->ExitPos->transform.localPosition = kExit;
    bowl = &engine.CreateObject("Bowl");
    bowl->transform.localPosition = {0, -1, 0};
    wisk->Bowl = bowl;
    GameObject& batter = engine.CreateObject("Batter", bowl);
    wisk->BatterSp = &batter.AddComponent<SpriteRenderer>();
    wisk->BatterSp->image = BatterFrames().front();
    // The batter begins fully transparent; the first press has to fade it in.
    wisk->BatterSp->color.a = 0;
    wisk->Batter = &batter.AddComponent<FrameAnimator>();
    wisk->Batter->frames = BatterFrames();
    wisk->Batter->frameRate = kBatterFps;
    // Without looping the batter stays on frame 17 once it gets there. A looping one would move
    // on, and a release after a long hold could miss the finished frame.
    wisk->Batter->loop = false;
    // Disabled so no frames pass before a tool is held; the step turns it on at a press and off at
    // a release.
    wisk->Batter->SetEnabled(false);
    wisk->MixerOnOfBtn = &engine.CreateObject("Switch", mixer).AddComponent<SpriteRenderer>();
    wisk->MixerOnOfBtn->image = kSwitchOff;
    wisk->OffBtn = kSwitchOff;
    wisk->OnBtn = kSwitchOn;
    wisk->GreenLight = &Hidden("GreenLight");
    buttons = &engine.CreateObject("ToolButtons");
    wisk->Bar = &Hidden("Bar");
    wisk->fillbar = &engine.CreateObject("Fill", wisk->Bar.Get()).AddComponent<UIImage>();
    wisk->fillbar->fillAmount = 0;
    // These are hidden by the finishing release. The bar is listed here and also shown at the
    // start, so its visibility spans exactly the whisking.
    wisk->itemToFalse = {buttons, wisk->Bar};
    wisk->Whisk_Pos = kWhiskPos;
    wisk->Blender_Pos = kBlenderPos;
    wisk->WiskSound = &Sound("whisk");
    wisk->MixerSound = &Sound("mixer");
    wisk->OnComplete.AddListener([this] { ++completions; });
    Frames(1);
    // Waking comes after the wiring; the frame that follows lets the step start before a test
    // touches it.
    step.SetActive(true);
    Frames(1);
  }
  // Resets again on the way out, so the static instance does not outlast the engine that owns the
  // step.
  ~MixerWiskStep() override { ResetGameStatics(); }

  // A tool with its touch area off, as the scene supplies it, bound to the step as the scene binds it.
  GameObject& Tool(const std::string& name, Vec3 at, Ref<BoxCollider2D>& area) {
    GameObject& tool = engine.CreateObject(name);
    tool.transform.localPosition = at;
    tool.AddComponent<SpriteRenderer>().image = "art/batter/" + name + ".svg";
    // Hands the new touch area back through the reference; it stays disabled until the step opens
    // it after the tool has moved.
    area = &tool.AddComponent<BoxCollider2D>();
    area->SetEnabled(false);
    OnDown& relay = tool.AddComponent<OnDown>();
    // Both tools call the same handlers without saying which was pressed, so the step has to go by
    // the choice made earlier.
    relay.OnClick.AddListener([this] { wisk->OnToolDown(); });
    relay.OnUp.AddListener([this] { wisk->OnToolUp(); });
    return tool;
  }
  GameObject& Hidden(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  SoundSource& Sound(const std::string& name) {
    auto& sound = engine.CreateObject(name + "Sound").AddComponent<SoundSource>();
    sound.clip = "sounds/" + name + ".wav";
    // Looping keeps the sound playing for as long as the tool is held, so a sound found silent was
    // stopped by the step.
    sound.loop = true;
    return sound;
  }

  // Picks the tool and waits until it is in place and the hint shows.
  void Choose(const std::string& tool) {
    wisk->OnBtnClick(tool);
    Seconds(MixerWiskController::kToolMoveSeconds);
    // One more frame carries the clock clear of the end of the move, because a press before the
    // touch areas open is lost.
    Frames(1);
  }
  void Press(const GameObject& o) {
    engine.input().QueuePress(engine.input().TargetPoint(o));
    Frames(1);
  }
  void Release(const GameObject& o) {
    engine.input().QueueRelease(engine.input().TargetPoint(o));
    Frames(1);
  }
  // Holds the tool for the given frames, the press frame included, then lets go.
  void HoldFrames(const GameObject& o, int frames) {
    Press(o);
    // The press already ran one frame. For a hold of 30 that makes 1 + 29 held frames, and the
    // frame of the release comes on top without counting as held.
    Frames(frames - 1);
    Release(o);
  }
  // Before a choice the step reports "Wisk", so this returns the whisk until the mixer is picked.
  GameObject& ChosenTool() { return wisk->ChosenTool() == "Mixer" ? *mixer : *whisk; }
  // Choose, hold until the batter is finished, release: the step is complete.
  void WhiskToTheEnd(const std::string& tool) {
    Choose(tool);
    // The batter needs 16 frame changes at 8 a second, which is 2 s; holding 2.5 s puts the
    // release safely on frame 17.
    HoldFrames(ChosenTool(), FramesFor(2.5));
  }

  float Fill() const { return wisk->fillbar->fillAmount; }
  std::string BatterFrame() const { return wisk->Batter->CurrentFrameName(); }
  size_t Pulses() const {
    size_t count = 0;
    for (const std::string& line : TraceLines()) {
      // Parsing without exceptions turns a trace line that is not JSON into a discarded value,
      // which is then skipped.
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      // The 8 ms length singles out the whisking pulses from other vibrations in the trace.
      if (!event.is_discarded() && event.value("ev", "") == "haptics" && event.value("ms", 0) == 8) ++count;
    }
    return count;
  }
  bool Tweening(const GameObject& o) { return engine.tweens().IsTweening(o) > 0; }

  MixerWiskController* wisk = nullptr;
  GameObject* mixer = nullptr;
  GameObject* whisk = nullptr;
  GameObject* bowl = nullptr;
  GameObject* buttons = nullptr;
  int completions = 0;
};

TEST_F(MixerWiskStep, StartTakesTheInstanceAndShowsTheBar) {
  EXPECT_EQ(MixerWiskController::instance.Get(), wisk);
  EXPECT_TRUE(wisk->Bar->activeSelf());
  // The default before any button is clicked.
  EXPECT_EQ(wisk->ChosenTool(), "Wisk");
}

// The chosen tool moves into the bowl; both touch areas open and the hint shows only once it is there.
class MixerWiskToolChoice : public MixerWiskStep, public ::testing::WithParamInterface<std::string> {};

TEST_P(MixerWiskToolChoice, ChosenToolMovesInThenBothTouchAreasOpen) {
  bool mixerChosen = GetParam() == "Mixer";
  wisk->OnBtnClick(GetParam());
  // Still short of the end of the move, so both areas are closed and the hint is hidden.
  Seconds(0.3);
  EXPECT_FALSE(wisk->MixerCol->enabled());
  EXPECT_FALSE(wisk->WiskCol->enabled());
  EXPECT_FALSE(wisk->Indi->activeSelf());
  Press(mixerChosen ? *mixer : *whisk);
  EXPECT_FALSE(wisk->IsFilling()) << "a press before the tool is in place reaches nothing";
  Release(mixerChosen ? *mixer : *whisk);
  Seconds(0.1);
  // Both areas open although one tool moved; the other stays at its start place and can still take
  // presses for the chosen one.
  EXPECT_TRUE(wisk->MixerCol->enabled());
  EXPECT_TRUE(wisk->WiskCol->enabled());
  EXPECT_TRUE(wisk->Indi->activeSelf());
  ExpectAt(*mixer, mixerChosen ? kBlenderPos : kMixerStart);
  ExpectAt(*whisk, mixerChosen ? kWiskStart : kWhiskPos);
}

INSTANTIATE_TEST_SUITE_P(Tools, MixerWiskToolChoice, ::testing::Values("Mixer", "Wisk"));

// Whichever touch area takes the press, the tool named by the choice runs.
class MixerWiskChosenTool : public MixerWiskStep,
                            public ::testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(MixerWiskChosenTool, PressRunsTheChosenTool) {
  auto [chosen, pressed] = GetParam();
  bool mixerRuns = chosen == "Mixer";
  Choose(chosen);
  Press(pressed == "Mixer" ? *mixer : *whisk);
  // A few frames let the rocking tween leave the zero angle, which the rotation check below
  // depends on.
  Frames(5);
  ASSERT_TRUE(wisk->IsFilling());
  // The animator, light and switch belong to the mixer, so they stay idle for the whisk. The tween
  // and the sound exist for both tools, and exactly the chosen one's must run.
  EXPECT_EQ(wisk->MixerAnim->enabled(), mixerRuns);
  EXPECT_EQ(wisk->GreenLight->activeSelf(), mixerRuns);
  EXPECT_EQ(wisk->MixerOnOfBtn->image, mixerRuns ? kSwitchOn : kSwitchOff);
  EXPECT_EQ(Tweening(*mixer), mixerRuns);
  EXPECT_EQ(Tweening(*whisk), !mixerRuns);
  EXPECT_EQ(wisk->MixerSound->IsPlaying(), mixerRuns);
  EXPECT_EQ(wisk->WiskSound->IsPlaying(), !mixerRuns);
  EXPECT_GT(std::abs((mixerRuns ? mixer : whisk)->transform.localEulerAngles.z), 0.0f) << "the tool rocks";
  EXPECT_TRUE(wisk->Batter->enabled());
  EXPECT_FALSE(wisk->Indi->activeSelf());
}

// The mixed pairs are the telling ones: pressing the whisk's area after choosing the mixer still
// runs the mixer.
INSTANTIATE_TEST_SUITE_P(Cases, MixerWiskChosenTool,
                         ::testing::Values(std::tuple{"Mixer", "Mixer"}, std::tuple{"Mixer", "Wisk"},
                                           std::tuple{"Wisk", "Wisk"}, std::tuple{"Wisk", "Mixer"}));

TEST_F(MixerWiskStep, FirstPressBringsTheBatterToFullOpacity) {
  Choose("Wisk");
  Press(*whisk);
  Seconds(0.5);
  EXPECT_FLOAT_EQ(wisk->BatterSp->color.a, 1);
}

TEST_F(MixerWiskStep, CompletesOnlyAtAReleaseOnTheFinishedFrame) {
  Choose("Mixer");
  Press(*mixer);
  // Past the 2 s the batter needs, so from here on the animator rests on its last frame.
  Seconds(3);
  ASSERT_EQ(BatterFrame(), "17");
  Seconds(2);
  EXPECT_TRUE(wisk->IsFilling()) << "holding on past the finished frame keeps the tool running";
  EXPECT_TRUE(wisk->MixerAnim->enabled());
  EXPECT_TRUE(buttons->activeSelf());
  EXPECT_EQ(completions, 0);
  Release(*mixer);
  // Buttons and bar disappear in the frame of the release, before the tools and the bowl have
  // finished moving.
  EXPECT_FALSE(buttons->activeSelf());
  EXPECT_FALSE(wisk->Bar->activeSelf());
  Seconds(0.3);
  // Both tools leave, including the one that was never used.
  ExpectAt(*mixer, kExit);
  ExpectAt(*whisk, kExit);
  EXPECT_EQ(completions, 0);
  // Adds up to 1 s since the release, which is when the bowl reaches x = 10 from its start at 0.
  Seconds(0.7);
  EXPECT_EQ(completions, 1) << "the bowl exit ends 1 s after the finishing release";
  EXPECT_NEAR(bowl->transform.localPosition.x, 10, 1e-3);
}

TEST_F(MixerWiskStep, ReleaseBeforeTheFinishedFramePausesAndTheNextPressGoesOn) {
  Choose("Wisk");
  // One second is half of the 2 s the batter needs, so this release pauses the step instead of
  // ending it.
  HoldFrames(*whisk, FramesFor(1));
  float fill = Fill();
  int frame = wisk->Batter->CurrentFrame();
  EXPECT_NE(BatterFrame(), "17");
  EXPECT_FALSE(wisk->IsFilling());
  EXPECT_TRUE(wisk->Indi->activeSelf());
  EXPECT_FALSE(wisk->Batter->enabled());
  EXPECT_FALSE(wisk->WiskSound->IsPlaying());
  // The rocking angle is back at zero in the frame of the release, while the positions take a
  // little longer to settle.
  EXPECT_FLOAT_EQ(whisk->transform.localEulerAngles.z, 0);
  Seconds(0.2);
  ExpectAt(*whisk, kWhiskPos);
  // A pause sends both tools to their bowl places, so the mixer moves there as well even though
  // the whisk was chosen.
  ExpectAt(*mixer, kBlenderPos);
  EXPECT_FALSE(Tweening(*whisk));
  Seconds(1);
  EXPECT_FLOAT_EQ(Fill(), fill);
  EXPECT_EQ(wisk->Batter->CurrentFrame(), frame) << "a halted batter stays on its frame";
  EXPECT_TRUE(buttons->activeSelf());
  Press(*whisk);
  // Ten frames are about 0.17 s, more than the 0.125 s of one batter frame at 8 a second, so the
  // batter must have advanced.
  Frames(10);
  EXPECT_TRUE(Tweening(*whisk));
  EXPECT_FALSE(wisk->Indi->activeSelf());
  EXPECT_GT(wisk->Batter->CurrentFrame(), frame);
  // The second hold lasts about 1.7 s, too short to finish by itself. With the earlier 1 s it
  // passes 2 s, so completion shows that progress was kept.
  Seconds(1.5);
  Release(*whisk);
  Seconds(1);
  EXPECT_EQ(completions, 1) << "holding time adds up across presses";
}

TEST_F(MixerWiskStep, BarFillsAtItsRateOnlyWhileHeldAndStopsAtFull) {
  // At one frame a second the batter needs 16 s, while the holds below add up to about 7.5 s.
  wisk->Batter->frameRate = 1;  // a slow batter, so the bar is full long before the step can complete
  Choose("Wisk");
  HoldFrames(*whisk, 60);
  // The bar takes 4.75 s of holding to fill, so 60 frames, or 1 s, give about 0.21.
  EXPECT_NEAR(Fill(), 1 / 4.75, 1e-4);
  Seconds(2);
  EXPECT_NEAR(Fill(), 1 / 4.75, 1e-4) << "no fill while released";
  HoldFrames(*whisk, FramesFor(3.5));
  // The two holds sum to 4.5 s, hence about 0.95: the bar went on from where it stopped.
  EXPECT_NEAR(Fill(), 4.5 / 4.75, 1e-4);
  EXPECT_EQ(completions, 0);
  Press(*whisk);
  // Total holding time is now well past 4.75 s, and the fill has to stop at 1 rather than run
  // over.
  Seconds(3);
  EXPECT_FLOAT_EQ(Fill(), 1);
  EXPECT_TRUE(wisk->IsFilling()) << "a full bar does not end the step";
}

TEST_F(MixerWiskStep, PulsesEveryHeldFrameAndStopAtRelease) {
  Choose("Wisk");
  ASSERT_EQ(Pulses(), 0u);
  HoldFrames(*whisk, 30);
  // One pulse for each held frame, the press frame included and the release frame not.
  EXPECT_EQ(Pulses(), 30u);
  EXPECT_TRUE(wisk->StopVibrate);
  Seconds(1);
  EXPECT_EQ(Pulses(), 30u) << "no pulse after the release";
  HoldFrames(*whisk, 10);
  EXPECT_EQ(Pulses(), 40u) << "a new press pulses again";
}

TEST_F(MixerWiskStep, QuickReleaseAndPressKeepsOnePulseAFrame) {
  Choose("Wisk");
  Press(*whisk);
  Frames(9);
  Vec2 at = engine.input().TargetPoint(*whisk);
  // Both events are queued before a frame runs, so the step sees the release and the new press
  // within the same frame.
  engine.input().QueueRelease(at);
  engine.input().QueuePress(at);
  Frames(1);
  // Taken after the frame of the switch, so the count starts with the new hold already running.
  size_t before = Pulses();
  Frames(20);
  // If the first hold's pulsing survived beside the second's, 20 frames would give 40 pulses.
  EXPECT_EQ(Pulses() - before, 20u);
}

TEST_F(MixerWiskStep, VibrationOffMeansNoPulses) {
  // Changed after the step has started with the setting at 1, so the new value must still be
  // honoured at the press.
  engine.store().SetInt("Vib", 0);
  Choose("Mixer");
  HoldFrames(*mixer, 30);
  EXPECT_EQ(Pulses(), 0u);
}

TEST_F(MixerWiskStep, WithoutASplashThereIsNoAdBreak) {
  WhiskToTheEnd("Wisk");
  // Read straight after the release, since a later message would replace the last line.
  EXPECT_EQ(Log::LastLine(), "MixerWiskController: no ad panel; the scene goes on without its ad break");
  EXPECT_FALSE(MixerWiskController::AfterWisk);
  EXPECT_FALSE(AdTimer::ADShow);
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(MixerWiskStep, WithASplashTheStepWaitsForTheAdBreak) {
  GameObject& splash = Hidden("AdsSplash");
  AnimCom& panel = splash.AddComponent<AnimCom>();
  // Set after the step has woken; the panel is looked for when the whisking ends, not at the
  // start.
  wisk->AdsSplash = &splash;
  WhiskToTheEnd("Mixer");
  // Both flags are raised by the finishing release: one marks the whisking break as pending, the
  // other asks for an ad.
  EXPECT_TRUE(MixerWiskController::AfterWisk);
  EXPECT_TRUE(AdTimer::ADShow);
  EXPECT_TRUE(splash.activeSelf());
  // Three times the length of the bowl's exit, so a bowl that did not wait would have completed by
  // now.
  Seconds(3);
  EXPECT_EQ(completions, 0) << "the bowl waits for the break";
  EXPECT_NEAR(bowl->transform.localPosition.x, 0, 1e-3);
  panel.LoadAd();  // as the panel's animation does once it is shown
  EXPECT_EQ(Log::LastLine(), "Ad Showed Wisking");
  EXPECT_FALSE(MixerWiskController::AfterWisk);
  // The panel stays up for this delay after the ad call, and the bowl starts its 1 s exit once it
  // closes.
  Seconds(AnimCom::kContinueDelay);
  EXPECT_FALSE(splash.activeSelf());
  Seconds(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(MixerWiskStep, CompletionIsRaisedExactlyOnce) {
  wisk->AfterAdWisk();  // a stray continuation before the whisking is done
  // Longer than the 1 s exit, so a continuation accepted too early would show as a completion or a
  // moved bowl.
  Seconds(1.5);
  EXPECT_EQ(completions, 0);
  EXPECT_NEAR(bowl->transform.localPosition.x, 0, 1e-3);
  WhiskToTheEnd("Wisk");
  Seconds(1);
  ASSERT_EQ(completions, 1);
  // After completion the continuation, a tool choice and a hold all have to be ignored; the mixer
  // staying at the exit shows the choice moved nothing.
  wisk->AfterAdWisk();
  wisk->OnBtnClick("Mixer");
  HoldFrames(*whisk, 30);
  EXPECT_FALSE(wisk->IsFilling());
  ExpectAt(*mixer, kExit);
  // Leaves room for a second 1 s exit to finish, so a repeated completion could not slip past the
  // final count.
  Seconds(2);
  EXPECT_EQ(completions, 1);
}

// The scene file reaches the step by its field and handler names and chains its completion to the pour.
TEST_F(MixerWiskStep, SceneFileWiresTheStepByName) {
  ClassRegistry registry;
  RegisterEngineClasses(registry);
  RegisterEffectClasses(registry);
  RegisterAudioClasses(registry);
  RegisterGameScripts(registry);
  // The batter here has three frames at 2 a second, so frame 17 comes after 1 s and the end does
  // not depend on there being 17 frames. The null AdsSplash lets the bowl leave without a break.
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [
    { "name": "MixerBtn", "position": [-4, 3, 0], "components": [ { "type": "BoxCollider" } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@WiskStep.OnBtnClick", "args": ["Mixer"] } ] } ] },
    { "name": "Mixer", "position": [-5, -2, 0],
      "components": [ { "type": "Sprite", "image": "art/batter/mixer_a.svg" },
        { "type": "FrameAnimator", "enabled": false, "frames": ["art/batter/mixer_a.svg", "art/batter/mixer_b.svg"] },
        { "type": "BoxCollider", "enabled": false } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@WiskStep.OnToolDown" } ],
                     "OnUp": [ { "call": "@WiskStep.OnToolUp" } ] } ],
      "children": [ { "name": "Switch", "components": [ { "type": "Sprite", "image": "art/batter/switch_off.svg" } ] },
                    { "name": "Light", "active": false } ] },
    { "name": "Wisk", "position": [5, -2, 0], "components": [ { "type": "BoxCollider", "enabled": false } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@WiskStep.OnToolDown" } ],
                     "OnUp": [ { "call": "@WiskStep.OnToolUp" } ] } ] },
    { "name": "Bowl", "position": [0, -1, 0], "children": [
      { "name": "Batter", "components": [ { "type": "Sprite", "image": "art/batter/1.svg" },
        { "type": "FrameAnimator", "enabled": false, "loop": false, "frameRate": 2,
          "frames": ["art/batter/1.svg", "art/batter/9.svg", "art/batter/17.svg"] } ] } ] },
    { "name": "Indi", "active": false }, { "name": "ExitPos", "position": [0, 6, 0] },
    { "name": "Bar", "active": false, "children": [ { "name": "Fill", "components": [ { "type": "Image", "fillAmount": 0 } ] } ] },
    { "name": "WiskSound", "components": [ { "type": "SoundSource", "clip": "sounds/whisk.wav", "loop": true } ] },
    { "name": "MixerSound", "components": [ { "type": "SoundSource", "clip": "sounds/mixer.wav", "loop": true } ] },
    { "name": "PourStep", "active": false },
    { "name": "WiskStep", "scripts": [ { "class": "MixerWiskController", "Mixer": "@Mixer", "Wisk": "@Wisk",
        "Indi": "@Indi", "ExitPos": "@ExitPos", "Bowl": "@Bowl", "Batter": "@Bowl/Batter", "MixerAnim": "@Mixer",
        "BatterSp": "@Bowl/Batter", "MixerOnOfBtn": "@Mixer/Switch", "OffBtn": "art/batter/switch_off.svg",
        "OnBtn": "art/batter/switch_on.svg", "GreenLight": "@Mixer/Light", "MixerCol": "@Mixer", "WiskCol": "@Wisk",
        "itemToFalse": ["@MixerBtn", "@Bar"], "Whisk_Pos": [1.5, 0.5, 0], "Blender_Pos": [-1.5, 0.5, 0],
        "OnComplete": [ { "call": "@PourStep.SetActive", "args": [true] } ], "StopVibrate": true,
        "WiskSound": "@WiskSound", "MixerSound": "@MixerSound", "Bar": "@Bar", "fillbar": "@Bar/Fill",
        "AdsSplash": null } ] }
  ]})",
                                              "BatterMake");
  // The fixture's pointers belong to the scene opened earlier, so from here on objects are looked
  // up by name.
  engine.OpenScene(std::move(scene));
  Frames(1);
  EXPECT_TRUE(engine.Find("Bar")->activeSelf());
  Press(*engine.Find("MixerBtn"));
  Release(*engine.Find("MixerBtn"));
  // Gives the mixer time to reach its bowl place and the touch areas time to open.
  Seconds(0.5);
  GameObject& sceneMixer = *engine.Find("Mixer");
  Press(sceneMixer);
  Frames(2);
  EXPECT_TRUE(engine.Find("Mixer/Light")->activeSelf());
  // With the press and two more frames this hold is about 0.55 s, which reaches the middle frame
  // but not frame 17.
  Seconds(0.5);
  Release(sceneMixer);
  EXPECT_TRUE(engine.Find("Indi")->activeSelf()) << "released before the finished frame";
  // Another 0.5 s brings the total to about 1.05 s, just past the 1 s needed, so this release
  // finishes the step.
  HoldFrames(sceneMixer, FramesFor(0.5));
  // Outlasts the 1 s bowl exit, after which OnComplete switches PourStep on.
  Seconds(1.1);
  EXPECT_FALSE(engine.Find("MixerBtn")->activeSelf());
  EXPECT_TRUE(engine.Find("PourStep")->activeSelf());
}

}  // namespace
}  // namespace cakery
