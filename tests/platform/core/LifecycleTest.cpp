/*
 * Pins down the order in which the engine calls scripts when scenes open, objects are shown or
 * hidden, and things are destroyed. Small scripts append each call they get to one global list,
 * and the tests compare that list with an exact sequence. The list is emptied before each test,
 * and again after warm-up frames where only later calls matter.
 */
#include <gtest/gtest.h>

#include "platform/core/Script.h"
#include "platform/sequence/StepSequence.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

std::vector<std::string> calls;

// Records each engine call it receives as "name.Call".
class Recorder : public Script {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override { Note("Update"); }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  void Note(const char* what) { calls.push_back(gameObject().name + "." + what); }
};

// Marks the frame phase in which it runs: Update, then its sequence, then its timed call.
class PhaseProbe : public Script {
 public:
  // Both are registered during frame 0, yet their first entries come in frame 1. The timed call
  // runs once, the sequence in every frame after that.
  void Start() override {
    StartSequence(Steps());
    Invoke([this] { calls.push_back("timed@" + std::to_string(time().frameCount)); }, 0);
  }
  void Update() override { calls.push_back("update@" + std::to_string(time().frameCount)); }
  StepSequence Steps() {
    for (;;) {
      // Waiting before logging means there is no entry for the starting frame. Without this wait
      // the endless loop would never give control back.
      co_await NextFrame();
      calls.push_back("sequence@" + std::to_string(time().frameCount));
    }
  }
};

// Moves its object to the objects kept across scenes as soon as it wakes, as a one-per-run holder does.
class KeepOnWake : public Recorder {
 public:
  void Awake() override {
    Recorder::Awake();
    // Takes the object out of the scene while the engine is still going through that scene's
    // objects to wake them.
    engine()->KeepAcrossScenes(gameObject());
  }
};

class LifecycleTest : public testing::EngineFixture {
 protected:
  void SetUp() override { calls.clear(); }
};

TEST_F(LifecycleTest, SceneObjectsWakeThenStartBeforeTheirFirstUpdate) {
  auto scene = std::make_unique<Scene>("Kitchen");
  scene->CreateObject("Bowl").AddComponent<Recorder>();
  GameObject& hidden = scene->CreateObject("Lid");
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>();
  EXPECT_TRUE(calls.empty()) << "nothing runs before the scene goes live";

  engine.OpenScene(std::move(scene));
  // Awake and OnEnable run inside OpenScene, while Start waits for the first frame. The lid is
  // inactive and gets neither.
  EXPECT_EQ(calls, (std::vector<std::string>{"Bowl.Awake", "Bowl.OnEnable"}));
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"Bowl.Awake", "Bowl.OnEnable", "Bowl.Start", "Bowl.Update",
                                             "Bowl.Update"}));
}

TEST_F(LifecycleTest, AnObjectKeptAcrossScenesAsItWakesSkipsNoSibling) {
  auto scene = std::make_unique<Scene>("Kitchen");
  scene->CreateObject("Holder").AddComponent<KeepOnWake>();
  scene->CreateObject("Music").AddComponent<Recorder>();
  scene->CreateObject("Menu").AddComponent<Recorder>();
  engine.OpenScene(std::move(scene));
  // Removing the holder moves its siblings up one place, so a plain walk by index would pass over
  // Music. Each object gets Awake and OnEnable before the next one wakes.
  EXPECT_EQ(calls, (std::vector<std::string>{"Holder.Awake", "Holder.OnEnable", "Music.Awake", "Music.OnEnable",
                                             "Menu.Awake", "Menu.OnEnable"}));
  EXPECT_EQ(engine.scene().Find("Holder"), nullptr);
  EXPECT_NE(engine.Find("Holder"), nullptr) << "kept across scenes";
}

TEST_F(LifecycleTest, AnInactiveObjectWakesAndStartsWhenFirstShown) {
  Scene& scene = OpenEmptyScene();
  GameObject& lid = scene.CreateObject("Lid");
  lid.SetActive(false);
  lid.AddComponent<Recorder>();
  Frames(1);
  EXPECT_TRUE(calls.empty());

  // Three switches without a frame between them: each one calls OnEnable or OnDisable, but Awake
  // happens only the first time, and Start waits for the frame.
  lid.SetActive(true);
  lid.SetActive(false);
  lid.SetActive(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Lid.Awake", "Lid.OnEnable", "Lid.OnDisable", "Lid.OnEnable",
                                             "Lid.Start", "Lid.Update"}));
}

TEST_F(LifecycleTest, HidingAParentDisablesScriptsBelowItAndADisabledScriptGetsNoUpdate) {
  Scene& scene = OpenEmptyScene();
  GameObject& tray = scene.CreateObject("Tray");
  auto& berry = tray.AddChild("Berry").AddComponent<Recorder>();
  Frames(1);
  calls.clear();

  tray.SetActive(false);
  EXPECT_FALSE(berry.gameObject().activeInHierarchy());
  EXPECT_TRUE(berry.gameObject().activeSelf());
  Frames(1);
  // Showing the tray enables the berry's script again, and the next line disables it before a
  // frame runs. Neither of the two frames therefore adds an Update.
  tray.SetActive(true);
  berry.SetEnabled(false);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"Berry.OnDisable", "Berry.OnEnable", "Berry.OnDisable"}));
}

TEST_F(LifecycleTest, DestructionWaitsForTheEndOfTheFrame) {
  Scene& scene = OpenEmptyScene();
  GameObject& egg = scene.CreateObject("Egg");
  egg.AddComponent<Recorder>();
  Ref<GameObject> ref(egg);
  Frames(1);
  calls.clear();

  // Only marks the egg. It still gets its Update in the coming frame, and OnDisable and OnDestroy
  // follow when that frame ends. Afterwards only the Ref may be used, not the plain reference.
  engine.Destroy(egg);
  EXPECT_TRUE(ref) << "still there until the frame ends";
  Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_EQ(calls, (std::vector<std::string>{"Egg.Update", "Egg.OnDisable", "Egg.OnDestroy"}));
}

TEST_F(LifecycleTest, FramePhasesRunUpdateThenSequencesThenTimedCalls) {
  Scene& scene = OpenEmptyScene();
  scene.CreateObject("Probe").AddComponent<PhaseProbe>();
  Frames(3);
  // Three frames, numbered from 0. Start runs ahead of Update within frame 0, so update@0 is
  // already there.
  EXPECT_EQ(calls, (std::vector<std::string>{"update@0", "update@1", "sequence@1", "timed@1", "update@2",
                                             "sequence@2"}));
}

TEST_F(LifecycleTest, ReplacingTheSceneTearsDownTheOldOneButKeepsKeptObjects) {
  Scene& first = OpenEmptyScene("First");
  first.CreateObject("Old").AddComponent<Recorder>();
  GameObject& music = first.CreateObject("Music");
  music.AddComponent<Recorder>();
  engine.KeepAcrossScenes(music);
  // LoadScene passes its name to this function, which builds the scene that then replaces the
  // current one.
  engine.SetSceneLoader([](const std::string& name) {
    auto next = std::make_unique<Scene>(name);
    next->CreateObject("New").AddComponent<Recorder>();
    return next;
  });
  Frames(1);
  calls.clear();

  engine.LoadScene("Second");
  EXPECT_EQ(engine.sceneName(), "First") << "the switch happens at the end of the frame";
  Frames(2);
  EXPECT_EQ(engine.sceneName(), "Second");
  // The first frame still updates the old scene, then tears it down and wakes the new one. In the
  // second, New starts before anything updates, and the kept Music updates ahead of scene objects.
  // Music gets no OnDisable, as it never leaves.
  EXPECT_EQ(calls, (std::vector<std::string>{"Music.Update", "Old.Update", "Old.OnDisable", "Old.OnDestroy",
                                             "New.Awake", "New.OnEnable", "New.Start", "Music.Update",
                                             "New.Update"}));
  ASSERT_NE(engine.Find("Music"), nullptr);
  EXPECT_EQ(engine.Find("Old"), nullptr);
  auto lines = TraceLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NE(lines.back().find(R"("ev":"scene","name":"Second")"), std::string::npos) << lines.back();
}

}  // namespace
}  // namespace cakery
