/*
 * Checks that scene JSON can build the effect components, set their fields and wire one
 * component's event to handlers on other objects. The oven scene is loaded from text and stepped
 * by frames, so the end of its frame animation sets off a particle burst, a filled erase mask and
 * the door's animation. The second test spoils one argument in the same JSON and expects the load
 * itself to throw.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/animation/EffectClasses.h"
#include "platform/animation/FrameAnimator.h"
#include "platform/animation/TransformAnimator.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"
#include "support/EngineFixture.h"

namespace cakery {
namespace {

class EffectClassesTest : public testing::EngineFixture {
 protected:
  // The loader builds components from the type names in the JSON, so registration has to come
  // before LoadText. It runs again for each test on one global registry, so repeating it must be
  // harmless.
  EffectClassesTest() {
    RegisterEngineClasses(ClassRegistry::Global());
    RegisterEffectClasses(ClassRegistry::Global());
  }
};

// The oven's light flickers through three frames, then throws sparks and covers the cake top.
const char* kOven = R"({"version": 1, "objects": [
  {"name": "Oven", "components": [
    {"type": "Sprite"},
    {"type": "FrameAnimator", "frames": ["art/oven/1.svg", "art/oven/2.svg", "art/oven/3.svg"], "frameRate": 10,
     "loop": false, "playOnEnable": true, "OnFinished": [
       {"call": "@Sparks/ParticleEmitter.Play"}, {"call": "@Cake/EraseMaskSurface.Fill"},
       {"call": "@Cake/EraseMaskSurface.SetMode", "args": ["restore"]}, {"call": "@Door.Play"}]}]},
  {"name": "Door", "children": [{"name": "Hinge"}], "components": [
    {"type": "TransformAnimator", "playOnEnable": false, "length": 0.5,
     "tracks": [{"path": "Hinge", "property": "rotation.z", "keys": [[0, 0], [0.5, 80]]}]}]},
  {"name": "Sparks", "components": [
    {"type": "ParticleEmitter", "image": "art/fx/spark.svg", "rate": 0, "burst": 4, "speed": 1, "spread": 10,
     "direction": 45, "gravity": 2, "lifetime": 3, "size": 0.1, "startColor": "#ffe27a", "endColor": "#ffe27a00",
     "sortingOrder": 5, "playOnStart": false, "loop": false, "duration": 0.2}]},
  {"name": "Cake", "components": [
    {"type": "Sprite", "size": [2, 1]},
    {"type": "EraseMaskSurface", "resolution": 16, "brushRadius": 0.2, "drawing": false}]}
]})";

TEST_F(EffectClassesTest, SceneFilesSetEveryFieldAndEventsReachTheHandlers) {
  engine.OpenScene(SceneLoader().LoadText(kOven, "Oven.json"));
  auto sparks = engine.Find("Sparks")->GetComponent<ParticleEmitter>();
  auto mask = engine.Find("Cake")->GetComponent<EraseMaskSurface>();
  auto door = engine.Find("Door")->GetComponent<TransformAnimator>();
  ASSERT_TRUE(sparks && mask && door);
  EXPECT_EQ(sparks->image, "art/fx/spark.svg");
  EXPECT_EQ(sparks->burst, 4);
  EXPECT_FLOAT_EQ(sparks->direction, 45);
  // "#ffe27a00" reads as the bytes 255, 226, 122 and 0, each divided by 255, with alpha last.
  EXPECT_EQ(sparks->endColor, (Color{1, 226 / 255.0f, 122 / 255.0f, 0}));
  EXPECT_EQ(sparks->sortingOrder, 5);
  EXPECT_FALSE(sparks->loop);
  EXPECT_EQ(mask->resolution, 16);
  EXPECT_FALSE(mask->drawing);

  Frames(1);
  EXPECT_EQ(engine.Find("Oven")->GetComponent<SpriteRenderer>()->image, "art/oven/1.svg");
  EXPECT_FALSE(door->IsPlaying()) << "playOnEnable false waits for its call";
  EXPECT_TRUE(sparks->Particles().empty());
  Frames(12);  // 0.2 s: the last frame shows and the calls run
  // With a rate of 0 the burst of 4 is the whole count, and a lifetime of 3 s keeps all four alive
  // here.
  EXPECT_EQ(sparks->Particles().size(), 4u);
  EXPECT_EQ(mask->ErasedFraction(), 1.0f);
  EXPECT_EQ(mask->GetMode(), EraseMaskSurface::Mode::Restore);
  EXPECT_TRUE(door->IsPlaying());
  // The door started when the oven finished, so 30 frames cover its 0.5 s clip up to the key at 80
  // degrees.
  Frames(30);
  EXPECT_NEAR(engine.Find("Door/Hinge")->transform.localEulerAngles.z, 80, 1e-3f);
}

TEST_F(EffectClassesTest, AnUnknownMaskModeFailsTheLoad) {
  std::string text = kOven;
  // The 11 characters are the brackets, quotes and word together, so the JSON stays well formed
  // and the mode is all that is wrong.
  text.replace(text.find("[\"restore\"]"), 11, "[\"smudge\"]");
  try {
    SceneLoader().LoadText(text, "Oven.json");
    ADD_FAILURE() << "a mask mode of smudge loaded";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("expected \"erase\" or \"restore\""), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace cakery
