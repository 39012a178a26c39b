/*
 * Checks that Engine::Instantiate copies a live object tree and not the scene data it was loaded
 * from. A scene loaded from text holds a template whose script refers both to its own child and to
 * an object outside. After one step the test changes a field, clones the template, and looks at
 * where the copy's references and event calls lead. Those into the template must move to the
 * copy's objects, and those out of it must stay.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Script.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/scene/Cloner.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneLoader.h"

namespace cakery {
namespace {

// A template's script: a value changed while playing and references in and out of its subtree.
class CloneProbe : public Script {
 public:
  int count = 0;
  Ref<GameObject> inner;
  Ref<GameObject> outer;
  Ref<SpriteRenderer> innerSprite;
  Event onDone;

  // Binds each member to the key under which the scene text below sets it.
  static void Describe(ClassBuilder<CloneProbe>& c) {
    c.Field("count", &CloneProbe::count)
        .Field("inner", &CloneProbe::inner)
        .Field("outer", &CloneProbe::outer)
        .Field("innerSprite", &CloneProbe::innerSprite)
        .Field("onDone", &CloneProbe::onDone);
  }
};

TEST(ClonerTest, ACloneTakesRunTimeValuesAndPointsInsideReferencesAtItsOwnObjects) {
  // Classes must be registered before the text is loaded, since the scene names them only by
  // string.
  RegisterEngineClasses(ClassRegistry::Global());
  ClassRegistry::Global().Register<CloneProbe>("CloneProbe");
  auto scene = SceneLoader().LoadText(R"({"version": 1, "objects": [
    { "name": "Template", "scripts": [ { "class": "CloneProbe", "count": 1,
        "inner": "@Template/Cherry", "outer": "@Plate", "innerSprite": "@Template/Cherry",
        "onDone": [ { "call": "@Template/Cherry.SetActive", "args": [false] },
                    { "call": "@Plate.SetActive", "args": [false] } ] } ],
      "children": [ { "name": "Cherry", "components": [ { "type": "Sprite", "image": "cherry.svg" } ] } ] },
    { "name": "Plate" }
  ]})",
                                      "Cakes.json");
  Engine engine;
  engine.OpenScene(std::move(scene));
  engine.Step(1.0 / 60);
  GameObject& original = *engine.scene().Find("Template");
  GameObject& originalCherry = *original.Find("Cherry");
  GameObject& plate = *engine.scene().Find("Plate");
  // The scene text says 1, so a copy made from the file's values would show up as 1 below.
  original.GetComponent<CloneProbe>()->count = 9;

  GameObject& copy = engine.Instantiate(original);
  ASSERT_NE(&copy, &original);
  GameObject* copyCherry = copy.Find("Cherry");
  ASSERT_NE(copyCherry, nullptr);
  ASSERT_NE(copyCherry, &originalCherry);
  Ref<CloneProbe> probe = copy.GetComponent<CloneProbe>();
  ASSERT_TRUE(probe);
  EXPECT_EQ(probe->count, 9) << "the value set while playing, not the scene's";
  EXPECT_EQ(probe->inner.Get(), copyCherry);
  EXPECT_EQ(probe->innerSprite.Get(), copyCherry->GetComponent<SpriteRenderer>().Get());
  EXPECT_EQ(copyCherry->GetComponent<SpriteRenderer>()->image, "cherry.svg");
  EXPECT_EQ(probe->outer.Get(), &plate) << "a reference outside the template still points outside";

  // The event holds one call into the template and one out of it. Invoked on the copy, the first
  // must switch off the copy's cherry and leave the original's on, while the second reaches the
  // one shared plate.
  probe->onDone.Invoke();
  EXPECT_FALSE(copyCherry->activeSelf());
  EXPECT_TRUE(originalCherry.activeSelf()) << "the clone's calls reach the clone's objects";
  EXPECT_FALSE(plate.activeSelf());
}

}  // namespace
}  // namespace cakery
