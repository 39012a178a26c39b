/*
 * Follows one emoji player through its life: it grows to full size, steps through its pictures,
 * then loops, shrinks or is removed according to its flags. Build makes the player inactive with
 * the wanted settings, and activating it starts the sequence. The tests then step game time and
 * read the scale, the current picture and whether the object is still in the scene.
 */
#include "feedback/PlayGif.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RectTransform.h"
#include "platform/core/UIImage.h"
#include "support/EngineFixture.h"

namespace cakery::testing {
namespace {

// An emoji player on a UI picture, three frames long, built inactive so a test can set it up before it plays.
class EmojiPlayer : public EngineFixture {
 protected:
  EmojiPlayer() { OpenEmptyScene(); }
  PlayGif& Build(float startScale, int scalingSpeed, bool loop, bool remove) {
    GameObject& face = Object("Emoji");
    face.SetActive(false);
    face.transform.localScale = {startScale, startScale, 1};
    picture = &face.AddComponent<UIImage>();
    PlayGif& gif = face.AddComponent<PlayGif>();
    gif.rectTransform = &face.AddComponent<RectTransform>();
    gif.image = picture;
    gif.sprites = {"a.svg", "b.svg", "c.svg"};
    gif.scalingSpeed = scalingSpeed;
    // Ten pictures a second puts the three frames at 0 to 0.1, 0.1 to 0.2 and 0.2 to 0.3 s, which
    // the sample times below rely on.
    gif.animationSpeed = 10;
    gif.maxTargetScale = 1;
    gif.minTargetScale = 0.2f;
    gif.isLoop = loop;
    gif.isDelete = remove;
    gif.canDelete = true;
    player = &face;
    return gif;
  }
  float ScaleX() const { return player->transform.localScale.x; }

  GameObject* player = nullptr;
  UIImage* picture = nullptr;
};

TEST_F(EmojiPlayer, GrowsATenthAStepAtTheWholeSecondPaceOfItsSpeed) {
  struct Case {
    int scalingSpeed;
    int growFrames;  // five steps from 0.5 to 1
  };
  // Growing from 0.5 to 1 takes five steps of 0.1. Speed 1 waits a whole second for each step,
  // five seconds in all, while 2, 0 and -1 take one frame a step.
  for (const Case& c : std::vector<Case>{{1, FramesFor(5.0)}, {2, 5}, {0, 5}, {-1, 5}}) {
    SCOPED_TRACE("scalingSpeed " + std::to_string(c.scalingSpeed));
    PlayGif& gif = Build(0.5f, c.scalingSpeed, true, false);
    player->SetActive(true);
    EXPECT_EQ(picture->image, "a.svg") << "the first frame shows before it grows";
    // Two frames short of the end it must still be growing; three more go one frame past it, which
    // leaves room for rounding in the timing.
    Frames(c.growFrames - 2);
    EXPECT_LT(ScaleX(), 1 - 1e-3);
    EXPECT_TRUE(gif.canDelete) << "still growing";
    Frames(3);
    EXPECT_NEAR(ScaleX(), 1, 1e-4);
    EXPECT_FALSE(gif.canDelete);
    // The old player is destroyed and a frame run before the next case builds another with the
    // same name.
    engine.Destroy(*player);
    Frames(1);
  }
}

TEST_F(EmojiPlayer, PlaysTheFramesThenShrinksByNineTenthsAFramePastItsSmallestScale) {
  PlayGif& gif = Build(1, 2, false, false);
  player->SetActive(true);
  // The samples add up to 0.15 s for the second picture, 0.25 s for the third and 0.35 s for the
  // end of the pass.
  Seconds(0.15);
  EXPECT_EQ(picture->image, "b.svg");
  Seconds(0.1);
  EXPECT_EQ(picture->image, "c.svg");
  Seconds(0.1);
  EXPECT_FALSE(gif.playing());
  Seconds(0.05);
  EXPECT_NEAR(ScaleX(), 1 - 0.9f, 1e-4) << "one step leaves 0.1, already at or below 0.2";
  Seconds(1);
  EXPECT_NEAR(ScaleX(), 0.1f, 1e-4) << "it stays small and in the scene, showing its last frame";
  EXPECT_EQ(picture->image, "c.svg");
  EXPECT_FALSE(player->IsDestroyPending());
}

TEST_F(EmojiPlayer, ALoopingPlayerThatIsAlsoRemovedGoesAfterItsFirstPassWithoutShrinking) {
  Build(1, 2, true, true);
  player->SetActive(true);
  // One pass lasts about 0.3 s, so the player is still there at 0.28 s and gone by 0.33 s. Its
  // scale is still 1 just before, so no shrinking came first.
  Seconds(0.28);
  EXPECT_NEAR(ScaleX(), 1, 1e-4);
  Seconds(0.05);
  EXPECT_TRUE(engine.scene().Find("Emoji") == nullptr);
}

TEST_F(EmojiPlayer, ALoopingPlayerReplaysItsFramesForEver) {
  Build(1, 2, true, false);
  player->SetActive(true);
  // At 0.35 s the second pass has begun with the first picture, and 0.1 s later the next one
  // follows.
  Seconds(0.35);
  EXPECT_EQ(picture->image, "a.svg") << "back to the first frame";
  Seconds(0.1);
  EXPECT_EQ(picture->image, "b.svg");
  EXPECT_NEAR(ScaleX(), 1, 1e-4);
}

TEST_F(EmojiPlayer, OnlyAGrowingEmojiIsRemovedWhenItTouchesAnother) {
  PlayGif& gif = Build(0.5f, 1, true, false);
  player->SetActive(true);
  // At scale 0.5 the player is still growing, so the touch counts; the removal shows after the
  // next frame.
  gif.OnTriggerEnter2D({"Other", nullptr});
  Frames(1);
  EXPECT_TRUE(engine.scene().Find("Emoji") == nullptr) << "a new emoji growing into another removes itself";

  // This one starts at its full scale of 1 and has nothing left to grow, so two frames are enough
  // to get it past the growing stage.
  PlayGif& grown = Build(1, 2, true, false);
  player->SetActive(true);
  Frames(2);
  grown.OnTriggerEnter2D({"Other", nullptr});
  Frames(1);
  EXPECT_FALSE(engine.scene().Find("Emoji") == nullptr) << "the one already there stays";
}

}  // namespace
}  // namespace cakery::testing
