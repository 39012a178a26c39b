/*
 * Tests an animator that moves an object and its descendants by interpolating keyed tracks, and
 * the scene loader's parsing of those tracks. In the engine tests each track finds its target by a
 * path below the animator's object, and stepping by 1/60 s frames gives times whose values can be
 * worked out by hand. The loader tests run without an engine: they splice a track list into a
 * fixed scene, then inspect the parsed keys or the error text. Both halves share one convention,
 * that a track driving a single coordinate keeps its number in the x of a Vec3 key.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/animation/EffectClasses.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

void ExpectVec(Vec3 actual, Vec3 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

// A dollop of cream: the animator on top, a bone below it and a tip below that.
class TransformAnimatorTest : public testing::EngineFixture {
 protected:
  // The object stays hidden until the tracks and listener are in place, because showing it starts
  // the run. The tip begins at x = 3 so that a track on position.y which also wrote x would be
  // noticed.
  TransformAnimatorTest() {
    OpenEmptyScene();
    cream = &engine.CreateObject("Cream");
    bone = &cream->AddChild("Bone1");
    tip = &bone->AddChild("Tip");
    tip->transform.localPosition = {3, 0, 0};
    cream->SetActive(false);
    animator = &cream->AddComponent<TransformAnimator>();
    // For a single coordinate the value sits in x, whichever axis is driven: {0.25f, {1, 0, 0}} on
    // position.y means y = 1. An empty path targets the animator's own object.
    animator->tracks = {
        {"Bone1", "localScale", {{0, {1, 1, 1}}, {0.5f, {1.2f, 0.8f, 1}}}, false},
        {"Bone1/Tip", "position.y", {{0, {0, 0, 0}}, {0.25f, {1, 0, 0}}, {0.5f, {0.5f, 0, 0}}}, false},
        {"", "localEulerAngles.z", {{0, {0, 0, 0}}, {0.5f, {90, 0, 0}}}, false},
    };
    animator->OnFinished.AddListener([this] { ++finishedCount; });
    cream->SetActive(true);
    Frames(1);
  }

  GameObject* cream = nullptr;
  GameObject* bone = nullptr;
  GameObject* tip = nullptr;
  TransformAnimator* animator = nullptr;
  int finishedCount = 0;
};

TEST_F(TransformAnimatorTest, BonesPassThroughAndReachTheirKeyedValues) {
  EXPECT_DOUBLE_EQ(animator->ClipLength(), 0.5) << "the clip runs to its last key";
  // Halfway through the 0.5 s clip, scale x is 1 + 0.2 / 2 = 1.1, scale y is 1 - 0.2 / 2 = 0.9 and
  // the turn is 45 degrees.
  Frames(15);  // 0.25 s
  ExpectVec(bone->transform.localScale, {1.1f, 0.9f, 1}, "scale halfway between its keys");
  ExpectVec(tip->transform.localPosition, {3, 1, 0}, "tip on its middle key, x untouched");
  EXPECT_NEAR(cream->transform.localEulerAngles.z, 45, 1e-3f);
  EXPECT_NEAR(animator->normalizedTime(), 0.5f, 1e-4f);
  EXPECT_EQ(finishedCount, 0);

  Frames(15);  // 0.5 s
  ExpectVec(bone->transform.localScale, {1.2f, 0.8f, 1}, "scale on its last key");
  ExpectVec(tip->transform.localPosition, {3, 0.5f, 0}, "tip on its last key");
  EXPECT_NEAR(cream->transform.localEulerAngles.z, 90, 1e-3f);
  EXPECT_TRUE(animator->IsFinished());
  EXPECT_EQ(finishedCount, 1);

  Frames(30);
  ExpectVec(bone->transform.localScale, {1.2f, 0.8f, 1}, "holds the end");
  EXPECT_EQ(finishedCount, 1) << "raised once";
}

TEST_F(TransformAnimatorTest, LoopsWrapHaltOnDisableAndSmoothStepEasesBetweenKeys) {
  // Replacing the tracks also changes the clip's length, now 1 s from the new last key, and Play
  // starts the time again from 0.
  animator->tracks = {{"Bone1", "localPosition.x", {{0, {0, 0, 0}}, {1, {10, 0, 0}}}, false}};
  animator->loop = true;
  animator->Play();
  // 1.25 s wraps to 0.25 s, a quarter of the way from 0 to 10.
  Frames(75);  // 1.25 s
  EXPECT_NEAR(bone->transform.localPosition.x, 2.5f, 1e-3f) << "a loop wraps to the start";
  EXPECT_NEAR(animator->normalizedTime(), 0.25f, 1e-4f);
  EXPECT_EQ(finishedCount, 0);

  animator->SetEnabled(false);
  Frames(30);
  EXPECT_NEAR(bone->transform.localPosition.x, 2.5f, 1e-3f) << "halted while disabled";
  animator->SetEnabled(true);
  // Another 0.25 s on top of the 0.25 s held through the halt gives 0.5 s, so x is 5.
  Frames(15);
  EXPECT_NEAR(bone->transform.localPosition.x, 5.0f, 1e-3f) << "resumes where it halted";

  animator->tracks[0].smooth = true;
  // Sample poses the bones for a given time without stepping the engine. Smooth step is 3t² - 2t³,
  // so t = 0.25 gives 0.1875 - 0.03125 = 0.15625. At t = 0.5 it agrees with the straight line.
  animator->Sample(0.25);
  EXPECT_NEAR(bone->transform.localPosition.x, 10 * 0.15625f, 1e-3f) << "smooth step at a quarter is 5/32";
  animator->Sample(0.5);
  EXPECT_NEAR(bone->transform.localPosition.x, 5.0f, 1e-3f);
}

TEST_F(TransformAnimatorTest, AMissingBoneIsSkippedWithOneWarning) {
  animator->tracks.push_back({"Bone9", "scale.x", {{0, {2, 0, 0}}}, false});
  // Read before Play, so the warning counts whether it comes from the start of the run or from the
  // first sample. Ten frames then show that it is not repeated on each one.
  int warnings = Log::WarningCount();
  animator->Play();
  Frames(10);
  EXPECT_EQ(Log::WarningCount(), warnings + 1);
  // Ten frames are 1/6 s, a third of the way to the key at 0.5 s, so x is about 1.067.
  EXPECT_NEAR(bone->transform.localScale.x, 1 + 0.2f * (10 / 60.0f) / 0.5f, 1e-3f) << "the other tracks still run";
}

class TransformTrackSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineClasses(ClassRegistry::Global());
    RegisterEffectClasses(ClassRegistry::Global());
  }
  // The argument has to be the complete JSON value for "tracks", brackets included; the rest of
  // the scene is fixed and valid, so a failed load points at the tracks.
  static std::string WithTracks(const std::string& tracks) {
    return R"({"version": 1, "objects": [{"name": "Fondant", "children": [{"name": "Bone1"}],
      "components": [{"type": "TransformAnimator", "loop": true, "length": 2, "tracks": )" +
           tracks + "}]}]}";
  }
};

TEST_F(TransformTrackSceneTest, ASceneFileSetsTracksKeysAndSmoothing) {
  // The second track leaves out path and smooth to show their defaults, the animator's own object
  // and no smoothing. Its keys are plain numbers, so -30 is read back from x.
  auto scene = SceneLoader().LoadText(WithTracks(R"([
      {"path": "Bone1", "property": "localScale", "smooth": true, "keys": [[0, [1, 1, 1]], [0.5, [1.2, 0.8]]]},
      {"property": "rotation.z", "keys": [[0, 0], [1, -30]]}])"),
                                      "Fondant.json");
  auto animator = scene->Find("Fondant")->GetComponent<TransformAnimator>();
  ASSERT_TRUE(animator);
  EXPECT_TRUE(animator->loop);
  EXPECT_FLOAT_EQ(animator->length, 2);
  ASSERT_EQ(animator->tracks.size(), 2u);
  const auto& scale = animator->tracks[0];
  EXPECT_EQ(scale.path, "Bone1");
  EXPECT_EQ(scale.property, "localScale");
  EXPECT_TRUE(scale.smooth);
  ASSERT_EQ(scale.keys.size(), 2u);
  EXPECT_FLOAT_EQ(scale.keys[1].time, 0.5f);
  EXPECT_EQ(scale.keys[1].value, (Vec3{1.2f, 0.8f, 1})) << "a flat scale key keeps depth at 1";
  const auto& turn = animator->tracks[1];
  EXPECT_EQ(turn.path, "");
  EXPECT_FALSE(turn.smooth);
  EXPECT_FLOAT_EQ(turn.keys[1].value.x, -30);
}

// Each entry breaks one rule, and the message must name the field as well as the mistake. Keys are
// counted from 0, so a time of 0.2 after 0.5 is reported as key 1.
TEST_F(TransformTrackSceneTest, AMalformedTrackNamesTheFieldAndTheMistake) {
  const std::pair<const char*, const char*> cases[] = {
      {R"([{"path": "Bone1", "property": "localSkew", "keys": [[0, 1]]}])", "cannot drive \"localSkew\""},
      {R"([{"property": "scale.x", "keys": [[0, [1, 1]]]}])", "key 0: a coordinate key's value is a number"},
      {R"([{"property": "localScale", "keys": [[0, 1]]}])", "key 0: a vector key's value is [x, y]"},
      {R"([{"property": "scale.x", "keys": [[0.5, 1], [0.2, 2]]}])", "key 1 is out of time order"},
      {R"([{"property": "scale.x", "keys": []}])", "needs a list of keys"},
      {R"([{"property": "scale.x", "key": [[0, 1]]}])", "no setting \"key\""},
  };
  for (const auto& [tracks, fragment] : cases) {
    try {
      SceneLoader().LoadText(WithTracks(tracks), "Fondant.json");
      // This failure does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "loaded: " << tracks;
    } catch (const SceneError& e) {
      std::string message = e.what();
      EXPECT_NE(message.find("field \"tracks\""), std::string::npos) << message;
      EXPECT_NE(message.find(fragment), std::string::npos) << message;
    }
  }
}

}  // namespace
}  // namespace cakery
