/*
 * Tests an animator that turns elapsed game time into an index in a list of image paths and writes
 * that path to the sprite or UI image on its object. The fixture sets up a bowl with eight images
 * at 10 a second, and the tests step the engine in 1/60 s frames, so six engine frames are one
 * image. From there they cover wrapping, halting and resuming, finishing, manual control and the
 * name taken from a path. The name tests need no engine, since they use an animator that belongs
 * to no object.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/animation/FrameAnimator.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/UIImage.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

// Eight frames named 10 to 17, so a frame's index never reads the same as its name.
std::vector<std::string> BatterFrames() {
  std::vector<std::string> frames;
  for (int i = 10; i <= 17; ++i) frames.push_back("art/batter/" + std::to_string(i) + ".svg");
  return frames;
}

class FrameAnimatorTest : public testing::EngineFixture {
 protected:
  // The object is already active when the animator is added, and no test calls Play for the first
  // run: it starts by itself. The closing Frames(1) uses up the engine's first frame, so later
  // counts convert straight to seconds.
  FrameAnimatorTest() {
    OpenEmptyScene();
    bowl = &engine.CreateObject("Bowl");
    sprite = &bowl->AddComponent<SpriteRenderer>();
    animator = &bowl->AddComponent<FrameAnimator>();
    animator->frames = BatterFrames();
    animator->frameRate = 10;
    animator->OnFinished.AddListener([this] { ++finishedCount; });
    Frames(1);  // the first frame does not advance time
  }

  GameObject* bowl = nullptr;
  SpriteRenderer* sprite = nullptr;
  FrameAnimator* animator = nullptr;
  int finishedCount = 0;
};

TEST_F(FrameAnimatorTest, ShowsTheFrameTheClockHasReachedOnItsSprite) {
  EXPECT_EQ(animator->CurrentFrame(), 0);
  EXPECT_EQ(sprite->image, "art/batter/10.svg");
  // 0.3 s at 10 images a second lands right on the start of index 3, so time summed in 1/60 s
  // steps must not round down to 2.
  Frames(18);  // 0.3 s
  EXPECT_EQ(animator->CurrentFrame(), 3);
  EXPECT_EQ(animator->CurrentImage(), "art/batter/13.svg");
  EXPECT_EQ(sprite->image, "art/batter/13.svg");
  // 57 frames in all give 0.95 s, or 9 whole images, and 9 modulo 8 is index 1.
  Frames(39);  // 0.95 s: a looping run wraps past its eight frames
  EXPECT_EQ(animator->CurrentFrame(), 1);
  EXPECT_EQ(sprite->image, "art/batter/11.svg");
  EXPECT_FALSE(animator->IsFinished());
  EXPECT_EQ(finishedCount, 0) << "a looping run never finishes";
}

TEST_F(FrameAnimatorTest, DrivesAUiImageWhenThereIsNoSprite) {
  GameObject& badge = engine.CreateObject("Badge");
  auto& image = badge.AddComponent<UIImage>();
  auto& flip = badge.AddComponent<FrameAnimator>();
  flip.frames = BatterFrames();
  flip.frameRate = 10;
  Frames(12);
  EXPECT_EQ(flip.CurrentFrame(), 2);
  EXPECT_EQ(image.image, "art/batter/12.svg");
}

// One way to halt an animator from outside. The same function is called with on false to halt and
// on true to resume.
struct HaltCase {
  const char* name;
  void (*halt)(GameObject&, FrameAnimator&, bool on);
};

// GoogleTest finds this by argument type and prints the case's name instead of the raw bytes of
// the struct.
void PrintTo(const HaltCase& c, std::ostream* out) { *out << c.name; }

class FrameAnimatorHaltTest : public FrameAnimatorTest, public ::testing::WithParamInterface<HaltCase> {};

TEST_P(FrameAnimatorHaltTest, HaltsWhereItIsAndResumesFromThere) {
  Frames(18);
  ASSERT_EQ(animator->CurrentFrame(), 3);
  GetParam().halt(*bowl, *animator, false);
  Frames(30);
  EXPECT_EQ(animator->CurrentFrame(), 3) << "half a second passed while halted";
  EXPECT_EQ(sprite->image, "art/batter/13.svg");
  GetParam().halt(*bowl, *animator, true);
  // Time is 0.3 s before the halt plus 0.1 s after it, hence index 4. A restart would show index
  // 1, and a clock that ran on through the halt would reach 0.9 s and wrap to index 1 too.
  Frames(6);  // 0.1 s
  EXPECT_EQ(animator->CurrentFrame(), 4) << "resumes where it halted, neither from the start nor ahead";
  EXPECT_EQ(sprite->image, "art/batter/14.svg");
}

const HaltCase kHalts[] = {
    {"DisablingTheComponent", [](GameObject&, FrameAnimator& a, bool on) { a.SetEnabled(on); }},
    {"HidingTheObject", [](GameObject& o, FrameAnimator&, bool on) { o.SetActive(on); }},
};
// The names become part of the test names, where GoogleTest accepts letters and digits, so they
// are written without spaces.
INSTANTIATE_TEST_SUITE_P(Halts, FrameAnimatorHaltTest, ::testing::ValuesIn(kHalts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FrameAnimatorTest, ANonLoopingRunHoldsItsLastFrameAndFinishesOnce) {
  animator->loop = false;
  Frames(39);  // 0.65 s
  EXPECT_EQ(animator->CurrentFrame(), 6);
  EXPECT_FALSE(animator->IsFinished());
  EXPECT_EQ(finishedCount, 0);
  // The run finishes on reaching the last image at 0.7 s. It does not wait for that image's own
  // tenth of a second to end at 0.8 s.
  Frames(6);  // 0.75 s: the last frame shows
  EXPECT_EQ(animator->CurrentFrame(), 7);
  EXPECT_EQ(animator->CurrentFrameName(), "17");
  EXPECT_TRUE(animator->IsFinished());
  EXPECT_FALSE(animator->IsPlaying());
  EXPECT_EQ(finishedCount, 1);
  Frames(60);
  EXPECT_EQ(animator->CurrentFrame(), 7) << "holds the last frame";
  EXPECT_EQ(sprite->image, "art/batter/17.svg");
  EXPECT_EQ(finishedCount, 1) << "raised once, not every frame it holds";

  animator->Play();
  EXPECT_EQ(animator->CurrentFrame(), 0) << "Play runs again from the start";
  EXPECT_FALSE(animator->IsFinished());
  // 0.8 s is past the 0.7 s a run needs, so the second run has finished too.
  Frames(48);
  EXPECT_EQ(finishedCount, 2) << "each run finishes once";
}

TEST_F(FrameAnimatorTest, WaitsForPlayWhenNotPlayingOnEnableAndStopHolds) {
  GameObject& mixer = engine.CreateObject("Mixer");
  // Hidden before the animator is added, so that playOnEnable is already false when the object
  // becomes active.
  mixer.SetActive(false);
  auto& flip = mixer.AddComponent<FrameAnimator>();
  flip.frames = BatterFrames();
  flip.frameRate = 10;
  flip.playOnEnable = false;
  mixer.SetActive(true);
  Frames(30);
  EXPECT_EQ(flip.CurrentFrame(), 0);
  EXPECT_FALSE(flip.IsPlaying());
  flip.Play();
  Frames(12);
  EXPECT_EQ(flip.CurrentFrame(), 2);
  flip.Stop();
  Frames(30);
  EXPECT_EQ(flip.CurrentFrame(), 2);
  // SetFrame works on a stopped animator and shows at once, with no engine frame in between.
  flip.SetFrame(5);
  EXPECT_EQ(flip.CurrentImage(), "art/batter/15.svg");
  flip.SetFrame(99);
  EXPECT_EQ(flip.CurrentFrame(), 7) << "clamped to the list";
}

struct NameCase {
  const char* path;
  const char* name;
};

// Both slash styles separate folders, and just the last dot of the file part starts the extension.
// The dot in the folder "v1.2" must not cut the name, and "cream.swirl.svg" keeps its first dot.
TEST(FrameAnimatorNameTest, TheFrameNameDropsFoldersAndExtension) {
  const NameCase cases[] = {
      {"art/batter/17.svg", "17"},   {"art/batter/batter_17.svg", "batter_17"}, {"17.png", "17"}, {"art/v1.2/17", "17"},
      {"art\\batter\\03.svg", "03"}, {"art/cream.swirl.svg", "cream.swirl"},
  };
  for (const NameCase& c : cases) {
    FrameAnimator animator;
    animator.frames = {c.path};
    EXPECT_EQ(animator.CurrentFrameName(), c.name) << c.path;
  }
  // With no frames there is no path to read, so the name is empty and the index stays 0 rather
  // than going negative.
  FrameAnimator empty;
  EXPECT_EQ(empty.CurrentFrameName(), "");
  EXPECT_EQ(empty.CurrentFrame(), 0);
}

}  // namespace
}  // namespace cakery
