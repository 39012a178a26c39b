/*
 * Checks that pausing the engine stops all game motion and that the game later goes on as if
 * nothing had happened. A small scene holds one of each moving thing, and its state is copied into
 * a plain value after frames, so that two runs can be compared exactly. The main test plays one
 * run with a pause in it and one without, and matches their unpaused frames one by one. The last
 * test follows a pause through the engine's frames and its trace. Both depend on a request taking
 * hold only at the next engine step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/FrameAnimator.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Script.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/sequence/StepSequence.h"
#include "platform/tween/TweenEngine.h"

namespace cakery {
namespace {

using PauseReason = GamePause::Reason;
// Every step has this fixed length, so a frame number stands for a definite time: 60 frames are
// one second.
constexpr double kPauseDt = 1.0 / 60.0;

// A cook who counts: its Update, a step sequence of half-second steps, a next-frame sequence and a timed call.
class Cook : public Script {
 public:
  int updates = 0, steps = 0, frames = 0;
  bool rang = false;
  void Start() override {
    StartSequence(Steps());
    StartSequence(EveryFrame());
    Invoke([this] { rang = true; }, 1.2);
  }
  void Update() override { ++updates; }

 private:
  StepSequence Steps() {
    // The loop has no end of its own; each co_await hands control back until the wait is over, so
    // steps counts the half seconds of game time that have passed.
    for (;;) {
      co_await Wait(0.5);
      ++steps;
    }
  }
  StepSequence EveryFrame() {
    for (;;) {
      co_await NextFrame();
      ++frames;
    }
  }
};

// What must not wait for a paused game: it counts on the unscaled clock.
class Waiter : public Script {
 public:
  int updates = 0, ticks = 0;
  // This keeps Update running in a paused game; the sequence below also needs the real-time wait,
  // since game time stands still.
  bool RunsWhilePaused() const override { return true; }
  void Start() override { StartSequence(Ticks()); }
  void Update() override { ++updates; }

 private:
  StepSequence Ticks() {
    for (;;) {
      co_await WaitRealtime(0.25);
      ++ticks;
    }
  }
};

// One frame of the kitchen, as the tests compare them.
struct Moment {
  double time;
  int updates, steps, frames;
  bool rang;
  float trayX, pieceY;
  bool sounding;
  int animatorFrame;
  // Compares every field exactly, floating-point ones too, so a paused run has to add up the very
  // same time steps as an unpaused one.
  bool operator==(const Moment&) const = default;
};
// The test library finds this by argument-dependent lookup, so it has to stay in the namespace of
// Moment; it makes a failed comparison readable.
void PrintTo(const Moment& m, std::ostream* os) {
  *os << "t " << m.time << " updates " << m.updates << " steps " << m.steps << " frames " << m.frames << " rang "
      << m.rang << " tray " << m.trayX << " piece " << m.pieceY << " sound " << m.sounding << " frame "
      << m.animatorFrame;
}

// A scene with every kind of game motion: a cook, a tray on a tween, a falling piece, a sound and an animator.
struct Kitchen {
  Engine engine;
  // These pointers only refer to objects made through the engine and are valid no longer than it
  // is.
  Cook* cook = nullptr;
  Waiter* waiter = nullptr;
  GameObject* tray = nullptr;
  GameObject* piece = nullptr;
  FrameAnimator* animator = nullptr;
  VoiceId voice = 0;

  Kitchen() {
    Log::SetEcho(false);
    engine.OpenScene(std::make_unique<Scene>("Kitchen"));
    cook = &engine.CreateObject("Cook").AddComponent<Cook>();
    waiter = &engine.CreateObject("Waiter").AddComponent<Waiter>();
    tray = &engine.CreateObject("Tray");
    piece = &engine.CreateObject("Piece");
    piece->transform.localPosition = {0, 10, 0};
    piece->AddComponent<BoxCollider2D>().size = {0.5f, 0.5f};
    piece->AddComponent<Rigidbody2D>();
    GameObject& pictures = engine.CreateObject("Pictures");
    animator = &pictures.AddComponent<FrameAnimator>();
    animator->frames = {"a.svg", "b.svg", "c.svg", "d.svg", "e.svg", "f.svg"};
    // At 4 pictures a second each lasts 0.25 s, so an animator that missed a one-second pause
    // would be seen to move.
    animator->frameRate = 4;
    // One frame runs before the tween and the sound begin, so both start with the scripts already
    // started. Both runs do the same, which keeps them comparable.
    engine.Step(kPauseDt);
    engine.tweens().MoveLocalX(*tray, 10, 2);
    voice = engine.audio().Play("sounds/missing.wav");  // half a second of silence
  }
  Moment Now() {
    return {engine.time.time,
            cook->updates,
            cook->steps,
            cook->frames,
            cook->rang,
            tray->transform.localPosition.x,
            piece->transform.localPosition.y,
            engine.audio().IsPlaying(voice),
            animator->CurrentFrame()};
  }
  // The moments of the frames the game was given time in, over this many frames; before each frame, act.
  std::vector<Moment> Play(int frames, const std::function<void(Engine&, int)>& act) {
    std::vector<Moment> moments;
    for (int i = 0; i < frames; ++i) {
      // Acting before the step lets a pause set for frame i already hold in frame i. The check
      // after the step then leaves that frame out of the moments.
      act(engine, i);
      engine.Step(kPauseDt);
      if (!engine.pause.Paused()) moments.push_back(Now());
    }
    return moments;
  }
};

struct PauseCase {
  const char* name;
  std::vector<PauseReason> reasons;
};
void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class GamePauseTest : public ::testing::TestWithParam<PauseCase> {};

// Paused from 0.3 s to 1.3 s of a 2.5 s run: every motion stands still, then goes on exactly as a run that was never
// paused does, frame for frame.
TEST_P(GamePauseTest, EveryMotionStandsStillAndGoesOnWhereItStood) {
  const std::vector<PauseReason>& reasons = GetParam().reasons;
  // At 60 frames a second these are 0.3 s, 1.3 s and 2.5 s. Frames 18 to 77 are paused, 60 in all,
  // which leaves 90 moments in played.
  constexpr int kPauseAt = 18, kResumeAt = 78, kFrames = 150;
  Kitchen paused;
  std::vector<Moment> held;
  int waiterUpdates = 0, waiterTicks = 0;
  double realAtPause = 0;
  std::vector<Moment> played = paused.Play(kFrames, [&](Engine& engine, int frame) {
    if (frame == kPauseAt) {
      for (PauseReason r : reasons) engine.pause.Set(r, true);
      realAtPause = engine.time.unscaledTime;
      waiterUpdates = paused.waiter->updates;
      waiterTicks = paused.waiter->ticks;
    }
    // The action runs before its frame's step, so the state seen at frame 19 is the one left by
    // the first paused step, and that at frame 78 the one left by the last.
    if (frame > kPauseAt && frame <= kResumeAt) held.push_back(paused.Now());
    if (frame == kResumeAt) {
      EXPECT_NEAR(engine.time.unscaledTime - realAtPause, 1.0, 1e-9) << "the unscaled clock ran on";
      EXPECT_EQ(paused.waiter->updates - waiterUpdates, kResumeAt - kPauseAt) << "what runs while paused ran";
      // One second of real time holds four waits of 0.25 s.
      EXPECT_EQ(paused.waiter->ticks - waiterTicks, 4) << "its real-time waits went on";
      EXPECT_TRUE(engine.audio().IsHeld());
      // Taking off all but one reason leaves the game paused.
      for (size_t i = 1; i < reasons.size(); ++i) engine.pause.Set(reasons[i], false);
      EXPECT_TRUE(engine.pause.Requested());
      engine.pause.Set(reasons[0], false);
    }
  });
  ASSERT_FALSE(held.empty());
  for (const Moment& m : held) EXPECT_EQ(m, held.front()) << "nothing moved while paused";
  // The sound lasts half a second and the pause begins at 0.3 s, so without the hold it would have
  // run out during the paused second.
  EXPECT_TRUE(held.front().sounding) << "the sound was held, not ended";
  EXPECT_FALSE(paused.engine.audio().IsHeld());

  Kitchen never;
  // The second run gets only as many frames as the first was given time in, 90 and not 150.
  std::vector<Moment> straight = never.Play(static_cast<int>(played.size()), [](Engine&, int) {});
  ASSERT_EQ(played.size(), straight.size());
  for (size_t i = 0; i < played.size(); ++i) ASSERT_EQ(played[i], straight[i]) << "unpaused frame " << i;
  // Ninety frames are 1.5 s of game time: enough for the call at 1.2 s, for three steps of 0.5 s
  // and for the sound to end.
  EXPECT_TRUE(played.back().rang);
  EXPECT_GT(played.back().steps, 2);
  EXPECT_FALSE(played.back().sounding);
  EXPECT_EQ(paused.engine.time.timeScale, 1) << "the pause is not the game's time scale";
}

// The function at the end turns each case's name into part of the test's name, so names may hold
// only letters and digits.
INSTANTIATE_TEST_SUITE_P(Reasons, GamePauseTest,
                         ::testing::Values(PauseCase{"FocusLostOrMinimised", {PauseReason::WindowAway}},
                                           PauseCase{"FullScreenAd", {PauseReason::FullScreenAd}},
                                           PauseCase{"ConsentDialog", {PauseReason::ConsentDialog}},
                                           PauseCase{"PausePanel", {PauseReason::PausePanel}},
                                           PauseCase{"AdThenWindowAway",
                                                     {PauseReason::FullScreenAd, PauseReason::WindowAway}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pause asked for in a frame takes hold at the next one; the trace says when and why.
TEST(GamePause, TakesHoldAtTheNextFrameAndIsTraced) {
  Kitchen kitchen;
  Engine& engine = kitchen.engine;
  std::ostringstream trace;
  engine.trace.OpenStream(trace);
  engine.Step(kPauseDt);
  const double before = engine.time.time;
  // The ad is asked for before the window, yet the names are expected as "window ad": their order
  // does not follow the order of the requests.
  engine.pause.Set(PauseReason::FullScreenAd, true);
  engine.pause.Set(PauseReason::WindowAway, true);
  EXPECT_FALSE(engine.pause.Paused()) << "the running frame is not cut short";
  engine.Step(kPauseDt);
  EXPECT_TRUE(engine.pause.Paused());
  EXPECT_EQ(engine.time.time, before);
  EXPECT_EQ(engine.time.deltaTime, 0);
  EXPECT_EQ(engine.pause.Names(), "window ad");
  engine.pause.Set(PauseReason::FullScreenAd, false);
  engine.pause.Set(PauseReason::WindowAway, false);
  engine.Step(kPauseDt);
  EXPECT_FALSE(engine.pause.Paused());
  // Three steps were made since the trace opened, but the paused one adds no time, so only one
  // step separates this from before.
  EXPECT_NEAR(engine.time.time, before + kPauseDt, 1e-12);
  std::vector<nlohmann::json> pauses;
  std::istringstream lines(trace.str());
  // Each trace line is a JSON object of its own. Two reasons set between the same two frames must
  // give one pause event, and lifting both must give one more.
  for (std::string line; std::getline(lines, line);)
    if (auto event = nlohmann::json::parse(line); event["ev"] == "pause") pauses.push_back(event);
  ASSERT_EQ(pauses.size(), 2u) << trace.str();
  EXPECT_EQ(pauses[0]["paused"], true);
  EXPECT_EQ(pauses[0]["why"], "window ad");
  EXPECT_EQ(pauses[1]["paused"], false);
}

}  // namespace
}  // namespace cakery
