/*
 * Drives the pouring step through simulated frames and checks its entry, its tap handling, its
 * timeline and its request for the next scene. The fixture builds the step's objects by hand and
 * replaces the scene loader with a recorder, so each request ends up in a list the tests count and
 * inspect. Most tests show the step, let the entry finish, tap the bowl and then look at object
 * state after set times. The last test builds the same step from scene text, to check the wiring
 * by name.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "baking/BatterMakePour.h"
#include "flow/AdTimer.h"
#include "flow/SplashObj.h"
#include "game/ScriptRegistry.h"
#include "platform/animation/EffectClasses.h"
#include "platform/audio/AudioClasses.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/input/Input.h"
#include "platform/input/OnDown.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// The bowl enters from the left, pours near the middle and leaves on the right; the mold comes
// from the left to x 0 and later leaves to x 10.
const Vec3 kBowlStart{-8, 4, 0};
const Vec3 kBowlPos{0.8f, 0.9f, 0};
const Vec3 kBowlExit{9, 4, 0};
const Vec3 kMoldStart{-9, -1.5f, 0};
constexpr float kMoldBatterStart = 0.2f;

// What the loading scene found when it was asked for.
struct Opening {
  std::string scene;
  // SplashObj::LoadScene as it stood at the moment of the request, so a value set only afterwards
  // would not pass.
  std::string next;
  bool adShow;
  int firstTime;
};

// The pouring step as the batter scene has it: the bowl at the top level with its press bound to the step, the
// mold with its batter, the markers and the stream; scene requests are recorded, not carried out.
class BatterMakePourStep : public testing::EngineFixture {
 protected:
  BatterMakePourStep() {
    ResetGameStatics();
    OpenEmptyScene("BatterMake");
    engine.SetSceneLoader([this](const std::string& name) {
      // The default of -1 keeps an absent "firsttime" apart from a stored 0. The null scene
      // returned below leaves the hand-built objects in place, so tests can go on checking them
      // after the hand-off.
      opened.push_back({name, SplashObj::LoadScene, AdTimer::ADShow, engine.store().GetInt("firsttime", -1)});
      return std::unique_ptr<Scene>();
    });
    step = &engine.CreateObject("PourStep");
    // Switched off before the component is added, so the entry does not begin until a test
    // activates the step.
    step->SetActive(false);
    pour = &step->AddComponent<BatterMakePour>();
    pour->MakeProcess = &engine.CreateObject("MakeProcess");
    pour->BowlPos = &Marker("BowlPos", kBowlPos);
    pour->ExitPos = &Marker("ExitPos", kBowlExit);
    bowl = &Marker("Bowl", kBowlStart);
    bowl->AddComponent<SpriteRenderer>().image = "art/batter/bowl.svg";
    pour->Bowl = bowl;
    pour->BowlCol = &bowl->AddComponent<BoxCollider2D>();
    pour->BowlCol->size = {2, 1.5f};
    // The bowl starts closed to taps; the step itself has to enable the collider once the entry is
    // over.
    pour->BowlCol->SetEnabled(false);
    bowl->AddComponent<OnDown>().OnClick.AddListener([this] { pour->OnBowlClick(); });
    pour->Batter_InBowl = &engine.CreateObject("Batter_InBowl", bowl);
    mold = &Marker("Mold", kMoldStart);
    pour->Mold = mold;
    pour->Batter_InMold = &engine.CreateObject("Batter_InMold", mold);
    pour->Batter_InMold->transform.localScale = {kMoldBatterStart, kMoldBatterStart, 1};
    pour->PourPar = &engine.CreateObject("PourPar");
    pour->PourPar->SetActive(false);
    pour->SceneName = "OvenBake";
    pour->PourSound = &Sound("pour");
    pour->EnterSound = &Sound("pop");
    Frames(1);
  }
  // Statics outlive a test, so they are reset on the way out as well as on the way in.
  ~BatterMakePourStep() override { ResetGameStatics(); }

  GameObject& Marker(const std::string& name, Vec3 at) {
    GameObject& o = engine.CreateObject(name);
    o.transform.localPosition = at;
    return o;
  }
  SoundSource& Sound(const std::string& name) {
    auto& sound = engine.CreateObject(name + "Sound").AddComponent<SoundSource>();
    sound.clip = "sounds/" + name + ".wav";
    // A looping clip does not run out by itself, so silence at a checkpoint means the step stopped
    // it.
    sound.loop = true;
    return sound;
  }

  // The whisking step's completion shows this step; its entry is over 0.8 s later.
  void Begin() {
    step->SetActive(true);
    Seconds(BatterMakePour::kEnterSeconds);
  }
  // Takes two frames, one for the press and one for the release. The point is worked out once, so
  // both land on the same spot even if the object moves in between.
  void Tap(const GameObject& o) {
    Vec2 at = engine.input().TargetPoint(o);
    engine.input().QueuePress(at);
    Frames(1);
    engine.input().QueueRelease(at);
    Frames(1);
  }

  GameObject* step = nullptr;
  BatterMakePour* pour = nullptr;
  GameObject* bowl = nullptr;
  GameObject* mold = nullptr;
  std::vector<Opening> opened;
};

TEST_F(BatterMakePourStep, EntryBringsTheMoldAndBowlInAndOpensTheBowlAtTheEnd) {
  step->SetActive(true);
  // Checked before a frame has run: activation alone has to hide the whisking objects.
  EXPECT_FALSE(pour->MakeProcess->activeSelf());
  Seconds(0.25);
  EXPECT_FALSE(pour->EnterSound->IsPlaying());
  Seconds(0.1);
  EXPECT_TRUE(pour->EnterSound->IsPlaying());
  // The waits add up to 0.75 s, just short of the 0.8 s entry, so the collider is still off; three
  // more frames take it past the end.
  Seconds(0.4);
  EXPECT_FALSE(pour->BowlCol->enabled());
  Frames(3);
  EXPECT_TRUE(pour->BowlCol->enabled());
  ExpectAt(*bowl, kBowlPos);
  ExpectAt(*mold, {0, kMoldStart.y, 0});
}

TEST_F(BatterMakePourStep, TapDuringTheEntryReachesNothing) {
  step->SetActive(true);
  // The tap falls at 0.6 s, inside the entry. The 0.3 s after it lead to about 0.9 s, when the
  // bowl is open but no pour may have started.
  Seconds(0.6);
  Tap(*bowl);
  Seconds(0.3);
  EXPECT_TRUE(pour->BowlCol->enabled()) << "the bowl still waits for its tap";
  EXPECT_FALSE(pour->PourPar->activeSelf());
}

// Checkpoints of the pour, in seconds from the tap.
struct Checkpoint {
  double at;
  const char* what;
  std::function<bool(const BatterMakePour&)> holds;
};

float Scale(const Ref<GameObject>& o) { return o->transform.localScale.x; }
float Tilt(const Ref<GameObject>& o) { return o->transform.localEulerAngles.z; }
float StreamHeight(const BatterMakePour& p) { return p.PourPar->transform.localScale.y; }

TEST_F(BatterMakePourStep, PourFollowsItsTimelineAndHandsOffAtFourPointSix) {
  using P = const BatterMakePour&;
  // Entries must stay in order of time, because the loop below only steps forward. Several entries
  // may share a time and are then checked on the same frame.
  const std::vector<Checkpoint> timeline{
      {0.45, "no stream while the bowl tilts", [](P p) { return !p.PourPar->activeSelf(); }},
      {0.5, "the bowl is tilted", [](P p) { return std::abs(Tilt(p.Bowl) - 54) < 1e-3; }},
      {0.5, "the stream runs", [](P p) { return p.PourPar->activeSelf() && p.PourSound->IsPlaying(); }},
      {0.95, "the bowl empties, the mold waits",
       [](P p) { return Scale(p.Batter_InBowl) < 1 && Scale(p.Batter_InMold) == kMoldBatterStart; }},
      {1.1, "the mold fills", [](P p) { return Scale(p.Batter_InMold) > kMoldBatterStart; }},
      {2.5, "the bowl is empty", [](P p) { return Scale(p.Batter_InBowl) == 0; }},
      {3.0, "the mold is full", [](P p) { return std::abs(Scale(p.Batter_InMold) - 1.1f) < 1e-5; }},
      {3.25, "still pouring", [](P p) { return p.PourSound->IsPlaying() && Tilt(p.Bowl) == 54; }},
      {3.25, "the stream still reaches the bowl", [](P p) { return StreamHeight(p) == 1; }},
      {3.3, "the sound stops", [](P p) { return !p.PourSound->IsPlaying(); }},
      {3.45, "the stream drains as the bowl rights itself",
       [](P p) { return p.PourPar->activeSelf() && StreamHeight(p) > 0 && StreamHeight(p) < 1; }},
      {3.6, "the stream has drained", [](P p) { return StreamHeight(p) == 0 || !p.PourPar->activeSelf(); }},
      {3.8, "the bowl is upright", [](P p) { return std::abs(Tilt(p.Bowl)) < 1e-3; }},
      {3.8, "no stream under the upright bowl", [](P p) { return !p.PourPar->activeSelf(); }},
      {4.2, "the bowl is on its way out",
       [](P p) { return p.Bowl->transform.localPosition.x > kBowlPos.x + 1 && p.Mold->transform.localPosition.x < 1; }},
      {4.3, "the bowl is out", [](P p) { return std::abs(p.Bowl->transform.localPosition.x - kBowlExit.x) < 1e-3; }},
      {4.55, "no hand-off yet", [this](P) { return opened.empty(); }},
      {4.6, "the mold is out", [](P p) { return std::abs(p.Mold->transform.localPosition.x - 10) < 1e-3; }},
      {4.6, "the loading scene is asked for", [this](P) { return opened.size() == 1; }},
  };
  Begin();
  // Pressed by hand instead of through Tap, whose second frame would already have used up part of
  // the timeline.
  engine.input().QueuePress(engine.input().TargetPoint(*bowl));
  Frames(1);  // the tap's frame: its time counts from here
  engine.input().QueueRelease(engine.input().TargetPoint(*bowl));
  int frame = 0;
  for (const Checkpoint& check : timeline) {
    // Runs only the frames between two checkpoints, counted from the tap, so rounding does not add
    // up over the list. From 0.5 s to the next 0.5 s entry that is zero frames.
    Frames(FramesFor(check.at) - frame);
    frame = FramesFor(check.at);
    EXPECT_TRUE(check.holds(*pour)) << check.at << " s: " << check.what;
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scene, "LoadingScene");
}

TEST_F(BatterMakePourStep, SecondTapDuringThePourIsIgnored) {
  Begin();
  Tap(*bowl);
  EXPECT_FALSE(pour->BowlCol->enabled());
  Seconds(1);
  // The disabled collider cannot stop a direct call, so the step needs a guard of its own.
  pour->OnBowlClick();  // even a call that does not go through the touch area
  Tap(*bowl);
  // With the 1 s above, this reaches just past 4.6 s from the first tap, when its hand-off is due.
  Seconds(3.6);
  EXPECT_EQ(opened.size(), 1u) << "one hand-off, on the first tap's timeline";
  // A pour restarted by the second call at about 1 s would hand off near 5.6 s, so this wait would
  // catch it.
  Seconds(1);
  EXPECT_EQ(opened.size(), 1u);
}

// Whatever the store and the whisking break left behind, the oven passage is marked and shows no interstitial.
struct HandOffCase {
  // With no value the test leaves the key out of the store, which is a different case from a
  // stored 0.
  std::optional<int> firstTimeBefore;
  bool adShowBefore;
};

// GoogleTest finds this overload by its name and uses it to describe the parameter in test output.
void PrintTo(const HandOffCase& c, std::ostream* out) {
  *out << "firsttime " << (c.firstTimeBefore ? std::to_string(*c.firstTimeBefore) : "absent") << ", ADShow "
       << c.adShowBefore;
}

class BatterMakePourHandOff : public BatterMakePourStep, public ::testing::WithParamInterface<HandOffCase> {};

TEST_P(BatterMakePourHandOff, OpensTheLoadingSceneForSceneNameMarkedAndWithoutAnInterstitial) {
  const HandOffCase& c = GetParam();
  // Both leftovers are set before the step is shown, so they are in place for the whole entry and
  // pour.
  if (c.firstTimeBefore) engine.store().SetInt("firsttime", *c.firstTimeBefore);
  AdTimer::ADShow = c.adShowBefore;
  pour->SceneName = "OvenBake";
  Begin();
  Tap(*bowl);
  Seconds(BatterMakePour::kPourSeconds);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].scene, "LoadingScene");
  EXPECT_EQ(opened[0].next, "OvenBake");
  EXPECT_FALSE(opened[0].adShow);
  // The mark is set to 1, not counted up: absent, 0, 1 and 5 all end as 1. It must already be
  // stored when the loading scene is asked for.
  EXPECT_EQ(opened[0].firstTime, 1);
  EXPECT_EQ(engine.store().GetInt("firsttime"), 1);
}

INSTANTIATE_TEST_SUITE_P(Before, BatterMakePourHandOff,
                         ::testing::Values(HandOffCase{std::nullopt, false}, HandOffCase{0, true}, HandOffCase{1, true},
                                           HandOffCase{5, false}));

// The scene file reaches the step by its field and handler names; the whisking completion shows it.
TEST_F(BatterMakePourStep, SceneFileWiresTheStepByName) {
  ClassRegistry registry;
  RegisterEngineClasses(registry);
  RegisterEffectClasses(registry);
  RegisterAudioClasses(registry);
  RegisterGameScripts(registry);
  // BowlCol is given the object "@Bowl", and the loader has to pick the collider on it. A slash
  // reaches a child, as in "@Mold/Batter_InMold".
  auto scene = SceneLoader(registry).LoadText(R"({"version": 1, "objects": [
    { "name": "MakeProcess" }, { "name": "BowlPos", "position": [0.8, 0.9, 0] }, { "name": "ExitPos", "position": [9, 4, 0] },
    { "name": "Bowl", "position": [-8, 4, 0], "components": [ { "type": "BoxCollider", "size": [2, 1.5], "enabled": false } ],
      "scripts": [ { "class": "OnDown", "OnClick": [ { "call": "@PourStep.OnBowlClick" } ] } ],
      "children": [ { "name": "Batter_InBowl" } ] },
    { "name": "Mold", "position": [-9, -1.5, 0], "children": [ { "name": "Batter_InMold", "scale": [0.2, 0.2, 1] } ] },
    { "name": "PourPar", "active": false },
    { "name": "PourSound", "components": [ { "type": "SoundSource", "clip": "sounds/pour.wav" } ] },
    { "name": "EnterSound", "components": [ { "type": "SoundSource", "clip": "sounds/pop.wav" } ] },
    { "name": "PourStep", "active": false, "scripts": [ { "class": "BatterMakePour", "MakeProcess": "@MakeProcess",
        "BowlPos": "@BowlPos", "Bowl": "@Bowl", "Mold": "@Mold", "Batter_InMold": "@Mold/Batter_InMold",
        "Batter_InBowl": "@Bowl/Batter_InBowl", "ExitPos": "@ExitPos", "PourPar": "@PourPar", "SceneName": "OvenBake",
        "PourSound": "@PourSound", "EnterSound": "@EnterSound", "BowlCol": "@Bowl" } ] }
  ]})",
                                              "BatterMake");
  // The fixture's pointers belong to the hand-built scene, so from here on objects are looked up
  // by name. The recording scene loader stays in use.
  engine.OpenScene(std::move(scene));
  Frames(1);
  // The lookup has to find the step although it is still inactive.
  engine.Find("PourStep")->SetActive(true);
  Seconds(BatterMakePour::kEnterSeconds);
  Tap(*engine.Find("Bowl"));
  // The stream starts 0.5 s after the tap, so it is running at 1 s; the 3.6 s that follow complete
  // the 4.6 s to the hand-off.
  Seconds(1);
  EXPECT_TRUE(engine.Find("PourPar")->activeSelf());
  Seconds(3.6);
  ASSERT_EQ(opened.size(), 1u);
  // The name comes from the SceneName field in the text, so it shows that plain values are filled
  // in as well as references.
  EXPECT_EQ(opened[0].next, "OvenBake");
}

}  // namespace
}  // namespace cakery
