/*
 * Follows the piping of one cream choice along its 3 s routine, which starts when the hidden
 * choice is activated. The fixture notes the scene time at activation and steps frames to offsets
 * from it, while a listener on OnComp records the time of each call. The tests read the cone, its
 * bones, the stream, the sound and the two layers at offsets chosen around their changes, then
 * check that showing the choice a second time pipes nothing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "decoration/CreamSpread.h"
#include "decoration/CreamTestSupport.h"

namespace cakery {
namespace {

using testing::ExpectNear;

const Vec3 kConePos{0.4f, 1.6f, 0};
const Vec3 kConeAway{10, 2, 0};

// A cream choice of the decoration scene: hidden, its layers small, its cone hidden off to the side, as the scene
// holds it until the player picks it.
class CreamPiping : public testing::CreamFixture {
 protected:
  CreamPiping() {
    choice = &Object("Cream1");
    // Hidden before the component is added, so the routine cannot begin while the objects are
    // still being wired up.
    choice->SetActive(false);
    spread = &choice->AddComponent<CreamSpread>();
    spread->TopCream = &Object("Top", {0, 0.5f, 0}, choice);
    spread->TopCream->transform.localScale = {0.1f, 0.1f, 0.1f};
    spread->BottomCream = &Object("Bottom", {0, -0.5f, 0}, choice);
    // Width and depth differ from 1 so that a growth of the whole scale, not just the height,
    // would be noticed.
    spread->BottomCream->transform.localScale = {0.9f, 0.05f, 0.8f};
    GameObject& cone = Object("Cone", {6, 3, 0}, choice);
    cone.SetActive(false);
    spread->Cone = &cone;
    spread->ConeBone1 = &Object("Bone1", {-0.2f, 0, 0}, &cone);
    spread->ConeBone2 = &Object("Bone2", {0.2f, 0, 0}, &cone);
    spread->ConePos = kConePos;
    spread->ConePar = &Object("Stream", {}, &cone).AddComponent<ParticleEmitter>();
    spread->SpreadCream = &Sound("piping");
    spread->OnComp.AddListener([this] { completedAt.push_back(engine.SceneTime()); });
    Frames(1);
  }
  // Shows the choice and steps to `seconds` after it became active.
  void ShowAndRunTo(double seconds) {
    choice->SetActive(true);
    // Read with no frame in between, so offsets count from the activation itself. With 0 seconds
    // RunTo steps no frame, and the checks see what SetActive alone has done.
    shownAt = engine.SceneTime();
    RunTo(seconds);
  }
  void RunTo(double seconds) {
    while (engine.SceneTime() - shownAt + 1e-9 < seconds) Frames(1);
  }
  Vec3 Local(const Ref<GameObject>& o) const { return o->transform.localPosition; }

  GameObject* choice = nullptr;
  CreamSpread* spread = nullptr;
  double shownAt = 0;
  std::vector<double> completedAt;
};

TEST_F(CreamPiping, NothingPipesWhileTheChoiceIsHidden) {
  Seconds(4);
  EXPECT_FALSE(spread->HasPiped());
  EXPECT_FALSE(spread->Cone->activeSelf());
  EXPECT_TRUE(completedAt.empty());
}

TEST_F(CreamPiping, TheConeLandsSqueezesAndLeavesWhileTheLayersGrow) {
  ShowAndRunTo(0);
  EXPECT_TRUE(spread->Cone->activeSelf()) << "shown as the routine starts";
  RunTo(0.45);
  EXPECT_FALSE(spread->ConePar->IsPlaying()) << "still landing";
  RunTo(0.5);
  ExpectNear(Local(spread->Cone), kConePos, 1e-4f, "landed");
  RunTo(0.55);
  EXPECT_TRUE(spread->ConePar->IsPlaying()) << "the stream starts with the squeeze";
  EXPECT_FALSE(spread->SpreadCream->IsPlaying()) << "the sound comes 0.1 s into the squeeze";
  RunTo(0.6);
  EXPECT_TRUE(spread->SpreadCream->IsPlaying());
  RunTo(1.5);
  // The squeeze spreads the bones: -0.2 - 0.3 = -0.5 here and 0.2 + 0.3 = 0.5 for the other.
  EXPECT_NEAR(Local(spread->ConeBone1).x, -0.5f, 1e-4f) << "0.3 to the left";
  EXPECT_NEAR(Local(spread->ConeBone2).x, 0.5f, 1e-4f) << "0.3 to the right";
  RunTo(1.55);
  EXPECT_EQ(spread->BottomCream->transform.localScale, (Vec3{0.9f, 0.05f, 0.8f})) << "waits for the upper layer";
  RunTo(1.6);
  EXPECT_EQ(spread->TopCream->transform.localScale, (Vec3{1, 1, 1}));
  RunTo(2.0);
  EXPECT_FALSE(spread->ConePar->IsPlaying());
  RunTo(2.2);
  EXPECT_EQ(spread->BottomCream->transform.localScale, (Vec3{0.9f, 1, 0.8f})) << "only its height grows";
  RunTo(2.5);
  ExpectNear(Local(spread->Cone), kConeAway, 1e-4f, "flown off");
  EXPECT_TRUE(completedAt.empty());
}

TEST_F(CreamPiping, OnCompComesOnce3sAfterTheChoiceShowsAndNeverAgain) {
  ShowAndRunTo(CreamSpread::kRoutineSeconds - 0.05);
  EXPECT_TRUE(completedAt.empty()) << "not before the 3 s are up";
  RunTo(CreamSpread::kRoutineSeconds);
  ASSERT_EQ(completedAt.size(), 1u);
  EXPECT_NEAR(completedAt[0] - shownAt, CreamSpread::kRoutineSeconds, 1e-6);

  // Hidden and picked again: the cream is already piped.
  choice->SetActive(false);
  Frames(2);
  choice->SetActive(true);
  // Long enough for a full second run, which would add a second entry to completedAt.
  Seconds(4);
  EXPECT_EQ(completedAt.size(), 1u);
  ExpectNear(Local(spread->Cone), kConeAway, 1e-4f, "the cone stays away");
}

TEST_F(CreamPiping, WithoutCallbacksTheRoutineStillRunsToItsEnd) {
  // Also drops the fixture's own listener, so the end is judged by the sequence count and the
  // stream.
  spread->OnComp.RemoveAllListeners();
  ShowAndRunTo(CreamSpread::kRoutineSeconds);
  EXPECT_EQ(spread->RunningSequences(), 0);
  EXPECT_FALSE(spread->ConePar->IsPlaying());
}

}  // namespace
}  // namespace cakery
