/*
 * Runs coroutine sequences on a script and checks the exact frame at which each step happens.
 * Baker's routines record their steps as name@frame, StartSequence sets them going, and Frames
 * moves the clock on by a sixtieth of a second at a time, so a wait in seconds becomes a whole
 * number of frames. Timed calls and stopping are checked the same way, by counting frames.
 */
#include "platform/sequence/StepSequence.h"

#include <gtest/gtest.h>

#include "platform/core/Script.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// Notes the frame at which each step of its routine ran.
class Baker : public Script {
 public:
  std::vector<std::string> steps;

  void Note(const std::string& step) { steps.push_back(step + "@" + std::to_string(time().frameCount)); }

  StepSequence HalfSecond() {
    Note("begin");
    co_await Wait(0.5);
    Note("end");
  }
  StepSequence Inner() {
    Note("inner");
    co_await Wait(0.1);
    Note("inner done");
  }
  StepSequence Outer() {
    co_await Inner();
    Note("outer");
    co_await NextFrame();
    Note("next frame");
  }
  StepSequence RealTime() {
    co_await WaitRealtime(0.5);
    Note("real");
  }
  StepSequence Forever() {
    // Never finishes by itself. The wait on each pass hands control back, without which the frame
    // would never end.
    for (;;) {
      co_await NextFrame();
      Note("tick");
    }
  }
};

class StepSequenceTest : public testing::EngineFixture {
 protected:
  Baker& MakeBaker() {
    OpenEmptyScene();
    // Run before the script exists, so sequences started by the tests begin at frame 0.
    Frames(1);  // frame 0: the scene's first frame
    return engine.scene().CreateObject("Oven").AddComponent<Baker>();
  }
};

TEST_F(StepSequenceTest, AHalfSecondWaitAtSixtyFramesASecondResumesThirtyFramesLater) {
  Baker& baker = MakeBaker();
  baker.StartSequence(baker.HalfSecond());
  EXPECT_EQ(baker.steps, std::vector<std::string>{"begin@0"}) << "runs at once up to its first wait";
  // 29 frames are about 0.483 seconds, just short of the wait; the next one reaches 0.5.
  Frames(29);
  EXPECT_EQ(baker.steps.size(), 1u);
  Frames(1);
  EXPECT_EQ(baker.steps, (std::vector<std::string>{"begin@0", "end@30"}));
  EXPECT_EQ(baker.RunningSequences(), 0);
}

TEST_F(StepSequenceTest, AwaitedSequencesRunInlineAndNextFrameWaitsOneFrame) {
  Baker& baker = MakeBaker();
  baker.StartSequence(baker.Outer());
  Frames(8);
  // 0.1 seconds is 6 frames. The outer routine goes on in the very frame the inner one ends, and
  // only NextFrame moves it to 7.
  EXPECT_EQ(baker.steps, (std::vector<std::string>{"inner@0", "inner done@6", "outer@6", "next frame@7"}));
}

TEST_F(StepSequenceTest, RealTimeWaitsIgnoreTheTimeScale) {
  Baker& baker = MakeBaker();
  // Stops game time before either wait begins, so only the real-time one can finish within the 30
  // frames.
  engine.time.timeScale = 0;
  baker.StartSequence(baker.HalfSecond());
  baker.StartSequence(baker.RealTime());
  Frames(30);
  EXPECT_EQ(baker.steps, (std::vector<std::string>{"begin@0", "real@30"})) << "game time stood still";
}

TEST_F(StepSequenceTest, SequencesKeepRunningWhileHiddenAndEndWithTheirScript) {
  Baker& baker = MakeBaker();
  Ref<Baker> ref(baker);
  baker.StartSequence(baker.Forever());
  Frames(1);
  baker.gameObject().SetActive(false);
  Frames(1);
  // There is no tick at frame 0, because the routine waits before its first note.
  EXPECT_EQ(baker.steps, (std::vector<std::string>{"tick@1", "tick@2"}));

  engine.Destroy(baker.gameObject());
  // Further frames give a leftover sequence the chance to resume. From here only ref may be used,
  // as baker refers to a destroyed script.
  Frames(3);
  EXPECT_FALSE(ref) << "the script and its sequence are gone, nothing resumed a freed frame";
}

TEST_F(StepSequenceTest, StoppingFromInsideASequenceEndsItAfterItSuspends) {
  Baker& baker = MakeBaker();
  struct Stopper : Script {
    int ticks = 0;
    StepSequence Run() {
      for (;;) {
        ++ticks;
        // The routine is still running when it stops itself, so it carries on to the next wait and
        // is not resumed from there. The first tick falls at the start, and six frames leave room
        // for extra ones to show.
        if (ticks == 3) StopAllSequences();
        co_await NextFrame();
      }
    }
  };
  auto& stopper = baker.gameObject().AddComponent<Stopper>();
  stopper.StartSequence(stopper.Run());
  Frames(6);
  EXPECT_EQ(stopper.ticks, 3);
  EXPECT_EQ(stopper.RunningSequences(), 0);
}

TEST_F(StepSequenceTest, TimedCallsRunAfterTheirDelayUnlessCancelled) {
  Baker& baker = MakeBaker();
  baker.Invoke([&] { baker.Note("timed"); }, 0.25);
  baker.Invoke([&] { baker.Note("cancelled"); }, 1.0);
  Frames(20);
  // Cancelled at frame 20, after the first call ran at 0.25 * 60 = 15. The 60 frames that follow
  // pass frame 60, where the second was due.
  baker.CancelInvokes();
  Frames(60);
  EXPECT_EQ(baker.steps, std::vector<std::string>{"timed@15"});
}

}  // namespace
}  // namespace cakery
