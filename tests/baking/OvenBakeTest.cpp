/*
 * Checks the oven step on a scene built in code: the mold slides in, the door tap opens the oven,
 * the mold tap starts the timed bake, and the scene hands off through LoadingScene. Build binds
 * the script's fields and touch handlers, and OpenDoorAndLoadMold brings a test to the start of
 * the bake and records the time of the mold tap. Later checks are placed by seconds since that
 * tap, so Build must come first and the mold tap before any such timing. The ad setting, the bake
 * timer and the next scene's name are statics, which is why tests that loop over cases reset the
 * world for each one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AdsRemoteSettings.h"
#include "ads/AnimCom.h"
#include "baking/OvenBake.h"
#include "baking/OvenTestSupport.h"
#include "flow/AdTimer.h"
#include "flow/LevelMenager.h"
#include "flow/SplashObj.h"
#include "game/ScriptRegistry.h"
#include "monetization/AdsManager.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/OnDown.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// Tests read the door's state from its picture, so these names are compared as values as well as
// assigned.
constexpr const char* kDoorOpenPicture = "art/oven/door_open.svg";
constexpr const char* kDoorClosedPicture = "art/oven/door_closed.svg";
constexpr const char* kDoorRunning = "art/oven/door_running.svg";

// An oven scene built in code, the remote OvenAd chosen per test, the door and the mold bound through the press
// relay as the scene file binds them, and a finger that taps where the player would.
class OvenFixture : public testing::EngineFixture {
 protected:
  OvenFixture() {
    ResetWorld();
    // Any scene name yields an empty scene, so the hand-off to LoadingScene works without a scene
    // file.
    engine.SetSceneLoader([](const std::string& name) { return std::make_unique<Scene>(name); });
    OpenEmptyScene("OvenBake");
    engine.store().SetInt("Vib", 1);
    LevelMenager::AfterBakeScene = "4.CreamDecor";
  }
  ~OvenFixture() override { ResetWorld(); }

  // The ad breaks are registered after the statics are reset, so every case starts with them
  // present in the global registry.
  static void ResetWorld() {
    ResetGameStatics();
    RegisterAdBreaks(AdBreaks::Global());
  }

  GameObject& Child(GameObject& parent, const std::string& name, bool active = true) {
    GameObject& o = parent.AddChild(name);
    o.SetActive(active);
    return o;
  }
  Ref<SoundSource> Sound(GameObject& parent, const std::string& name, bool loop = false) {
    auto& sound = parent.AddChild(name).AddComponent<SoundSource>();
    sound.clip = "sounds/" + name + ".wav";
    sound.loop = loop;
    return &sound;
  }
  // The area starts disabled because the script decides when a tap counts, and the tests check
  // those moments. The listener copies the oven pointer as it is now, so oven must be set before
  // this is called.
  BoxCollider2D& TouchArea(GameObject& o, Vec2 size, void (OvenBake::*handler)()) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.size = size;
    box.SetEnabled(false);
    o.AddComponent<OnDown>().OnClick.AddListener([target = oven, handler] { (target->*handler)(); });
    return box;
  }

  // Builds the scene and starts it: the mold begins off to the left, the door closed, both touch areas off.
  void Build() {
    GameObject& root = engine.CreateObject("Oven");
    // The root stays inactive until every field below is bound; activating it at the end and
    // stepping one frame lets the script start with its references in place.
    root.SetActive(false);
    oven = &root.AddComponent<OvenBake>();
    GameObject& doorObject = Child(root, "Door");
    door = &doorObject.AddComponent<SpriteRenderer>();
    door->image = kDoorClosedPicture;
    door->sortingOrder = 30;
    doorArea = &TouchArea(doorObject, {5.8f, 3.8f}, &OvenBake::OvenDoorOpen);
    // The mold is a top-level object, not a child of the inactive root, so its local position is
    // also its place in the scene.
    mold = &engine.CreateObject("CakeMold");
    mold->transform.localPosition = {-10, -2.5f, 0};
    mold->transform.localScale = {0.6f, 0.6f, 0.6f};
    moldArea = &TouchArea(*mold, {3, 2}, &OvenBake::CakeMoldClick);
    GameObject& raw = Child(*mold, "Batter");
    oldCake = &raw.AddComponent<SpriteRenderer>();
    cake = &Child(*mold, "CakeBody");
    // The cooked cake starts flat and fully transparent. Baking shows as its alpha going to 1 and
    // its height rising from 0.6 towards 0.9, while the batter fades out.
    cake->transform.localScale = {1, 0.6f, 1};
    cookedCake = &cake->AddComponent<SpriteRenderer>();
    cookedCake->color.a = 0;
    temp = &Child(root, "Temp", false);
    tempIndi = &Child(*temp, "Display").AddComponent<SpriteRenderer>();
    adSplash = &Child(root, "AdSplash", false);

    oven->OvenDoor = door;
    oven->CookedCake = cookedCake;
    oven->OldCake = oldCake;
    oven->TempIndi = tempIndi;
    oven->Open = kDoorOpenPicture;
    oven->Close = kDoorClosedPicture;
    oven->On = kDoorRunning;
    oven->_OvenDoor = doorArea;
    oven->_CakeMold = moldArea;
    oven->CakeMold = mold;
    oven->Fan = fan = &Child(root, "Fan");
    oven->Cooked_Cake = cake;
    oven->Knob = knob = &Child(root, "Knob");
    oven->OvenIndi = ovenIndi = &Child(root, "OvenIndi", false);
    oven->MoldIndi = moldIndi = &Child(root, "MoldIndi", false);
    oven->GreenLight = light = &Child(root, "GreenLight", false);
    oven->Temp = temp;
    oven->TempSp = {"t1.svg", "t2.svg", "t3.svg"};
    oven->Clock = clock = &Child(root, "Clock", false);
    oven->AdSplash = adSplash;
    oven->EnterSound = Sound(root, "EnterSound");
    oven->CloseDoorSound = Sound(root, "CloseDoorSound");
    oven->OpenDoorSound = Sound(root, "OpenDoorSound");
    oven->OvenReadySound = Sound(root, "OvenReadySound");
    // The work sound loops so that it can still be playing at the end of a long ad break.
    oven->OvenWorkSound = Sound(root, "OvenWorkSound", true);
    root.SetActive(true);
    Frames(1);
  }

  // Press and release fall on separate frames, and the target point is worked out anew for each,
  // so a moving object is still hit on release.
  void Tap(const GameObject& o) {
    engine.input().QueuePress(engine.input().TargetPoint(o));
    Frames(1);
    engine.input().QueueRelease(engine.input().TargetPoint(o));
    Frames(1);
  }
  // Past the mold's entry, through the door tap, to the frame of the mold tap's press.
  void OpenDoorAndLoadMold() {
    // The mold's entry takes 0.5 s and the door's touch area stays off until it ends, so an
    // earlier tap would be lost.
    Seconds(0.6);
    Tap(*door->gameObject().parent()->Child("Door"));
    engine.input().QueuePress(engine.input().TargetPoint(*mold));
    Frames(1);
    // The time is taken after the press frame and before the release frame, so SinceMoldTap
    // already reads one frame when this method returns.
    moldTappedAt = engine.time.time;
    engine.input().QueueRelease(engine.input().TargetPoint(*mold));
    Frames(1);
  }
  double SinceMoldTap() const { return engine.time.time - moldTappedAt; }
  // Steps until the scene changes (or the limit passes) and returns the seconds from the mold tap.
  double RunToHandOff(double limit = 20) {
    for (int i = 0; i < FramesFor(limit) && engine.sceneName() == "OvenBake"; ++i) Frames(1);
    return SinceMoldTap();
  }

  // Counts the haptics events of the oven's pulse length in the trace. Parsing is told not to
  // throw, so lines that are not JSON are skipped. The count covers the whole trace so far, which
  // is why tests compare two readings.
  int Pulses() const {
    int count = 0;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded() && event.value("ev", "") == "haptics" && event.value("ms", 0) == OvenBake::kPulseMs)
        ++count;
    }
    return count;
  }

  OvenBake* oven = nullptr;
  SpriteRenderer* door = nullptr;
  SpriteRenderer* oldCake = nullptr;
  SpriteRenderer* cookedCake = nullptr;
  SpriteRenderer* tempIndi = nullptr;
  BoxCollider2D* doorArea = nullptr;
  BoxCollider2D* moldArea = nullptr;
  GameObject* mold = nullptr;
  GameObject* cake = nullptr;
  GameObject* fan = nullptr;
  GameObject* knob = nullptr;
  GameObject* ovenIndi = nullptr;
  GameObject* moldIndi = nullptr;
  GameObject* light = nullptr;
  GameObject* temp = nullptr;
  GameObject* clock = nullptr;
  GameObject* adSplash = nullptr;
  double moldTappedAt = 0;
};

using OvenBakeTest = OvenFixture;

TEST_F(OvenBakeTest, StartTakesInstanceClearsAnAbandonedBreakAndWaitsForTheDoor) {
  // The flag is raised before the script exists, as a break left over from an earlier visit would
  // be, so its false value below comes from the start.
  OvenBake::OvenAd = true;
  Build();
  EXPECT_EQ(OvenBake::instance.Get(), oven);
  EXPECT_FALSE(OvenBake::OvenAd);
  EXPECT_FALSE(doorArea->enabled()) << "the mold is still sliding in";
  Seconds(0.5);
  EXPECT_NEAR(mold->transform.localPosition.x, 0, 1e-4f);
  EXPECT_TRUE(doorArea->enabled());
  EXPECT_TRUE(ovenIndi->activeSelf());
  EXPECT_FALSE(moldArea->enabled());
}

TEST_F(OvenBakeTest, DoorTapOpensOnlyAClosedDoorButAlwaysMovesOnToTheMold) {
  struct Case {
    const char* before;
    const char* after;
  };
  // Only the closed picture turns into the open one; the running picture and an unknown one stay
  // as they are. The sound, the indicators and the touch areas must change in all three cases.
  for (Case c : {Case{kDoorClosedPicture, kDoorOpenPicture}, Case{kDoorRunning, kDoorRunning},
                 Case{"art/oven/other.svg", "art/oven/other.svg"}}) {
    SCOPED_TRACE(c.before);
    ResetWorld();
    OpenEmptyScene("OvenBake");
    Build();
    // The picture is replaced after Build because Build always sets the closed one.
    door->image = c.before;
    Seconds(0.6);
    Tap(door->gameObject());
    EXPECT_EQ(door->image, c.after);
    EXPECT_TRUE(oven->OpenDoorSound->IsPlaying());
    EXPECT_FALSE(doorArea->enabled());
    EXPECT_FALSE(ovenIndi->activeSelf());
    EXPECT_TRUE(moldIndi->activeSelf());
    EXPECT_TRUE(moldArea->enabled());
  }
}

// Without the remote OvenAd the bake runs straight through; each row is a moment after the mold tap.
TEST_F(OvenBakeTest, WithoutTheRemoteOvenAdTheBakeRunsStraightThroughIn5_61Seconds) {
  testing::RemoteOvenAd(false);
  Build();
  OpenDoorAndLoadMold();
  EXPECT_FALSE(moldIndi->activeSelf());
  EXPECT_FALSE(moldArea->enabled());

  struct Moment {
    double at;
    const char* door;
    int order;
    bool running;  // light, display, clock, work sound
    float knobZ;
  };
  // The moments lie between the oven's steps, not on them, so a frame of drift does not change a
  // row. For example, the oven is running at 1.7 and 3.5 s, has stopped by 4.5 s with the door
  // still closed, and has opened again by 4.9 s.
  const Moment moments[] = {
      {0.6, kDoorOpenPicture, 30, false, 0},   {1.0, kDoorClosedPicture, 50, false, 0},
      {1.7, kDoorRunning, 50, true, -90},      {3.5, kDoorRunning, 50, true, -90},
      {4.5, kDoorClosedPicture, 50, false, 0}, {4.9, kDoorOpenPicture, 30, false, 0},
  };
  for (const Moment& m : moments) {
    // Each row steps only the time still missing since the tap. From 0.6 to 1.0 s that is about 24
    // frames at 60 a second, and rounding does not build up from row to row.
    Frames(FramesFor(m.at - SinceMoldTap()));
    SCOPED_TRACE(m.at);
    EXPECT_EQ(door->image, m.door);
    EXPECT_EQ(door->sortingOrder, m.order);
    EXPECT_EQ(light->activeSelf(), m.running);
    EXPECT_EQ(temp->activeSelf(), m.running);
    EXPECT_EQ(clock->activeSelf(), m.running);
    EXPECT_EQ(oven->OvenWorkSound->IsPlaying(), m.running);
    EXPECT_NEAR(knob->transform.localEulerAngles.z, m.knobZ, 1e-3f);
    EXPECT_FALSE(adSplash->activeSelf());
  }

  double handOff = RunToHandOff();
  EXPECT_EQ(engine.sceneName(), "LoadingScene");
  // The hand-off may not come early, apart from floating-point slack. It may come up to four
  // frames late, about 0.07 s, because the waits follow one another and each can overrun by part
  // of a frame.
  EXPECT_GE(handOff, 5.61 - 1e-9);
  EXPECT_LE(handOff, 5.61 + 4 * kDt) << "each wait ends on the first frame past it";
  EXPECT_FALSE(OvenBake::OvenAd);
}

TEST_F(OvenBakeTest, TheBakeMovesTheMoldInAndOutAndBakesTheCake) {
  testing::RemoteOvenAd(false);
  Build();
  OpenDoorAndLoadMold();
  // By now the mold has been lifted into the oven and shrunk from 0.6 to 0.4; the later checks
  // expect it lowered and back at 0.6.
  Seconds(0.6);
  EXPECT_NEAR(mold->transform.localPosition.y, 2.04f, 1e-4f);
  EXPECT_NEAR(mold->transform.localScale.x, 0.4f, 1e-4f);
  Frames(FramesFor(2.85 - SinceMoldTap()));
  EXPECT_NEAR(cookedCake->color.a, 1, 1e-4f);
  Frames(FramesFor(4.0 - SinceMoldTap()));
  EXPECT_NEAR(oldCake->color.a, 0, 1e-4f);
  EXPECT_GT(cake->transform.localScale.y, 0.6f);
  // The height is sampled in the middle of the rise, so it must lie strictly between 0.6 and 0.9.
  // The reading at 5.3 s must be higher, which shows that the cake goes on rising after the oven
  // has stopped.
  float risenTo = cake->transform.localScale.y;
  EXPECT_LT(risenTo, 0.9f) << "the cake keeps rising for 3 s";
  // Angles keep their sign here, as the knob's -90 shows, so the absolute value accepts a fan
  // turning either way.
  EXPECT_GT(std::abs(fan->transform.localEulerAngles.z), 180.0f) << "more than half a turn in 2.5 s of spinning";
  Frames(FramesFor(4.3 - SinceMoldTap()));
  // The oven has stopped by 4.3 s. The two readings a second apart are compared exactly, since a
  // stopped fan's angle should not be written at all.
  float stoppedAt = fan->transform.localEulerAngles.z;
  Frames(FramesFor(5.3 - SinceMoldTap()));
  EXPECT_EQ(fan->transform.localEulerAngles.z, stoppedAt) << "the fan stops where it is";
  EXPECT_NEAR(mold->transform.localPosition.y, -4.14f, 1e-4f);
  EXPECT_NEAR(mold->transform.localScale.x, 0.6f, 1e-4f);
  EXPECT_GT(cake->transform.localScale.y, risenTo);
  EXPECT_LE(cake->transform.localScale.y, 0.9f);
  EXPECT_GT(mold->transform.localPosition.x, 0) << "sliding away to the right";
}

TEST_F(OvenBakeTest, WithTheRemoteOvenAdTheBakeStopsForTheBreakWhileTheOvenKeepsRunning) {
  testing::RemoteOvenAd(true);
  Build();
  OpenDoorAndLoadMold();
  // The panel must be hidden at 2.8 s and shown 0.2 s later, which pins the start of the break to
  // between 2.8 and 3.0 s after the tap.
  Frames(FramesFor(2.8 - SinceMoldTap()));
  EXPECT_FALSE(adSplash->activeSelf()) << "the break comes after the cake has baked";
  Seconds(0.2);
  EXPECT_TRUE(adSplash->activeSelf());
  EXPECT_TRUE(OvenBake::OvenAd);
  EXPECT_TRUE(AdTimer::ADShow);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);

  // Pulses from before the break are subtracted, so the ten seconds below should add about 600,
  // give or take one.
  int pulsesAtBreak = Pulses();
  Seconds(10);
  EXPECT_EQ(engine.sceneName(), "OvenBake") << "the bake waits for the ad panel";
  EXPECT_EQ(door->image, kDoorRunning);
  EXPECT_TRUE(light->activeSelf());
  EXPECT_TRUE(oven->OvenWorkSound->IsPlaying());
  EXPECT_NEAR(Pulses() - pulsesAtBreak, FramesFor(10), 1) << "one pulse a frame through the break";
}

// The ad panel takes the oven's break and resumes the bake; the timer then waits 1.2 s whatever bakeTimer held.
TEST_F(OvenBakeTest, TheAdPanelResumesTheBakeAndTheTimerAlwaysWaits1_2Seconds) {
  for (double held : {4.0, 0.0, 30.0, -2.0}) {
    SCOPED_TRACE(held);
    ResetWorld();
    OpenEmptyScene("OvenBake");
    LevelMenager::AfterBakeScene = "4.CreamDecor";
    testing::RemoteOvenAd(true);
    Build();
    // The panel script is added to the still inactive AdSplash, so it is in place when the oven
    // shows that object for the break.
    AnimCom& panel = adSplash->AddComponent<AnimCom>();
    OpenDoorAndLoadMold();
    Frames(FramesFor(3.5 - SinceMoldTap()));
    ASSERT_TRUE(adSplash->activeSelf());
    // The value is planted during the break, just before the panel resumes the bake, so it is what
    // the resuming code finds.
    OvenBake::bakeTimer = held;
    panel.LoadAd();
    EXPECT_FALSE(OvenBake::OvenAd) << "the panel took the oven's break";
    double resumedAt = engine.time.time;
    // The panel gets one frame, then up to a second more, to go away. The cap keeps a stuck panel
    // from hanging the test, and the 1.2 s are counted from the frame in which it is found hidden.
    Frames(1);
    while (adSplash->activeSelf() && engine.time.time - resumedAt < 1) Frames(1);
    EXPECT_FALSE(adSplash->activeSelf());
    EXPECT_EQ(OvenBake::bakeTimer, OvenBake::kTimerSeconds);
    double continuedAt = engine.time.time;
    // 1.2 s is 72 frames, so this stops after 70, at about 1.17 s. The three frames below lead to
    // about 1.22 s, and the oven has to stop within that gap.
    Frames(FramesFor(1.2) - 2);
    EXPECT_TRUE(light->activeSelf()) << "still baking just before 1.2 s";
    Frames(3);
    EXPECT_FALSE(light->activeSelf()) << "stopped once 1.2 s have passed";
    RunToHandOff();
    EXPECT_EQ(engine.sceneName(), "LoadingScene");
    // After the 1.2 s timer, the closing steps take 1.51 s, 2.71 s in all. Taken from the 5.61 s
    // of an unbroken bake, that leaves 2.9 s before the point where a break would start.
    EXPECT_NEAR(engine.time.time - continuedAt, 1.2 + 1.51, 3 * kDt);
  }
}

TEST_F(OvenBakeTest, StraightThroughTheTimerIgnoresWhatBakeTimerHeld) {
  for (double held : {0.0, 4.0, 30.0}) {
    SCOPED_TRACE(held);
    ResetWorld();
    OpenEmptyScene("OvenBake");
    testing::RemoteOvenAd(false);
    // Here the value is planted before the scene is built, and the total must still be 5.61 s for
    // each of the three.
    OvenBake::bakeTimer = held;
    Build();
    OpenDoorAndLoadMold();
    EXPECT_NEAR(RunToHandOff(), 5.61, 4 * kDt);
  }
}

// An oven scene built without its ad panel still bakes and leaves: the break is skipped with a warning.
TEST_F(OvenBakeTest, WithoutAnAdPanelTheBreakIsSkippedWithAWarningAndTheOvenHandsOff) {
  // Warnings have to reach the engine's trace, because TraceLines is where this test looks for
  // them. The log is detached again before the test ends, since the trace belongs to the fixture's
  // engine and would otherwise be left dangling.
  Log::AttachTrace(&engine.trace);
  testing::RemoteOvenAd(true);
  Build();
  // The reference is cleared after the script has started, so the missing panel is met when the
  // break falls due.
  oven->AdSplash = nullptr;
  OpenDoorAndLoadMold();
  RunToHandOff();
  Log::AttachTrace(nullptr);
  EXPECT_EQ(engine.sceneName(), "LoadingScene");
  EXPECT_EQ(SplashObj::LoadScene, "4.CreamDecor");
  EXPECT_FALSE(OvenBake::OvenAd) << "no flag is left for the next panel to take";
  // No panel was there to resume the bake, yet the timer must hold its normal length as after a
  // real break.
  EXPECT_EQ(OvenBake::bakeTimer, OvenBake::kTimerSeconds);
  bool warned = false;
  for (const std::string& line : TraceLines())
    warned = warned || line.find("OvenBake: no ad panel; the scene goes on without its ad break") != std::string::npos;
  EXPECT_TRUE(warned);
}

// The next scene is the level's after-bake scene as it stands when the timer ends, with no interstitial due.
TEST_F(OvenBakeTest, HandsOffToTheAfterBakeSceneThroughTheLoadingScene) {
  testing::RemoteOvenAd(false);
  Build();
  OpenDoorAndLoadMold();
  // At 3 s the bake is still under way, with the hand-off due at 5.61 s. The values changed here
  // must be the ones that count at the end, not those present when the bake began.
  Seconds(3);
  LevelMenager::AfterBakeScene = "3.CaramelCreamCake";
  AdTimer::ADShow = true;
  engine.store().SetInt("firsttime", 0);
  std::string openedWith;
  bool adDueThen = true;
  int firstTimeThen = 0;
  // The callback writes to locals of this test by reference, so no scene may start once the test
  // body has returned.
  engine.onSceneStarted.push_back([&](const std::string& name) {
    openedWith = name;
    adDueThen = AdTimer::ADShow;
    firstTimeThen = engine.store().GetInt("firsttime");
  });
  RunToHandOff();
  Frames(1);
  EXPECT_EQ(openedWith, "LoadingScene");
  EXPECT_EQ(SplashObj::LoadScene, "3.CaramelCreamCake");
  EXPECT_FALSE(adDueThen);
  EXPECT_EQ(firstTimeThen, 1);
}

TEST_F(OvenBakeTest, TapsAtTheWrongMomentsAreIgnored) {
  testing::RemoteOvenAd(false);
  Build();
  // The two taps take four frames, about 0.07 s, well inside the 0.5 s slide, so both fall on
  // disabled touch areas.
  Tap(door->gameObject());
  Tap(*mold);
  EXPECT_EQ(door->image, kDoorClosedPicture) << "the door does not open while the mold slides in";
  EXPECT_FALSE(moldIndi->activeSelf());
  Seconds(0.6);
  Tap(*mold);
  EXPECT_EQ(door->image, kDoorClosedPicture) << "the mold waits for the open door";
  EXPECT_FALSE(oven->CloseDoorSound->IsPlaying());

  Tap(door->gameObject());
  ASSERT_EQ(door->image, kDoorOpenPicture);
  Tap(door->gameObject());
  EXPECT_FALSE(ovenIndi->activeSelf()) << "a second door tap does nothing";

  // The second tap would start a second bake if the mold still accepted it. Two bakes would pulse
  // twice a frame, which the count of exactly 10 over 10 frames rules out.
  Tap(*mold);
  Tap(*mold);
  // Two seconds later the oven is in its running phase, which lasts from about 1.5 to 4.1 s after
  // the mold tap.
  Seconds(2);
  Tap(door->gameObject());
  EXPECT_FALSE(moldIndi->activeSelf()) << "the running oven's door takes no tap";
  EXPECT_FALSE(moldArea->enabled());
  int pulses = Pulses();
  Frames(10);
  EXPECT_EQ(Pulses() - pulses, 10) << "one bake, one pulse a frame";
}

TEST_F(OvenBakeTest, PulsesEveryFrameOnlyWhileTheOvenRunsAndObeysTheVibrationSetting) {
  for (int vib : {1, 0}) {
    SCOPED_TRACE(vib);
    ResetWorld();
    OpenEmptyScene("OvenBake");
    testing::RemoteOvenAd(false);
    engine.store().SetInt("Vib", vib);
    Build();
    int before = Pulses();
    OpenDoorAndLoadMold();
    Frames(FramesFor(1.4 - SinceMoldTap()));
    EXPECT_EQ(Pulses(), before) << "no pulse before the oven starts";
    Frames(FramesFor(4.2 - SinceMoldTap()));
    int whileRunning = Pulses() - before;
    EXPECT_TRUE(oven->VibrationStopped());
    // With vibration on, 2.6 s of running gives about 156 pulses, and two either way are allowed.
    // With it off, both the expected count and the tolerance are 0, so a single pulse fails.
    EXPECT_NEAR(whileRunning, vib * FramesFor(4.1 - 1.5), vib * 2);
    Seconds(1);
    EXPECT_EQ(Pulses() - before, whileRunning) << "no pulse once the oven stops";
  }
}

TEST_F(OvenBakeTest, TheTemperatureDisplayFlickersAmongItsPictures) {
  testing::RemoteOvenAd(false);
  Build();
  OpenDoorAndLoadMold();
  // Sampling starts just after the oven does and covers 2.4 s, so it ends around 4.0 s, before the
  // oven stops.
  Frames(FramesFor(1.6 - SinceMoldTap()));
  std::vector<std::string> seen;
  for (int i = 0; i < FramesFor(2.4); ++i) {
    Frames(1);
    // Only changes are recorded, so picking the same picture twice in a row adds nothing. That is
    // why the test asks for two entries, although even the slowest flicker leaves room for about
    // four picks.
    if (seen.empty() || seen.back() != tempIndi->image) seen.push_back(tempIndi->image);
  }
  for (const std::string& image : seen) EXPECT_TRUE(image == "t1.svg" || image == "t2.svg" || image == "t3.svg");
  EXPECT_GE(seen.size(), 2u) << "a new picture every 0.3 to 0.6 s";
}

}  // namespace
}  // namespace cakery
