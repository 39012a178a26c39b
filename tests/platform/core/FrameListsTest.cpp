#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Script.h"
#include "support/EngineFixture.h"

namespace cakery::frame_lists_test {
namespace {

using Strings = std::vector<std::string>;
Strings calls;

// Notes its Start and Update as "Object.Start" and "Object.Update".
class Baker : public Script {
 public:
  void Start() override { calls.push_back(gameObject().name + ".Start"); }
  void Update() override { calls.push_back(gameObject().name + ".Update"); }
};

// The first script of the scene: on the frame it is armed it runs its job during its Update.
class Director : public Script {
 public:
  std::function<void()> job;
  void Update() override {
    if (job) std::exchange(job, nullptr)();
  }
};

// An engine component that works every frame it is active and enabled, noting "Object.Animate".
class Whisk : public Component {
 public:
  std::function<void()> job;
  void Animate(double) override {
    calls.push_back(gameObject().name + ".Animate");
    if (job) std::exchange(job, nullptr)();
  }
};

// A component with no per-frame work.
class Label : public Component {};

// Every script of the running engine in hierarchy order, found by walking the trees.
std::vector<Script*> WalkedScripts(Engine& engine) {
  std::vector<Script*> out;
  auto collect = [&](GameObject& o) {
    for (auto& c : o.components())
      if (auto* s = dynamic_cast<Script*>(c.get())) out.push_back(s);
  };
  engine.persistentRoot().Walk(collect);
  engine.scene().root().Walk(collect);
  return out;
}

class FrameListsTest : public testing::EngineFixture {
 protected:
  // Director first, then Bowl (with Egg below it), Whisk, Oven.
  void SetUp() override {
    calls.clear();
    Scene& scene = OpenEmptyScene("Kitchen");
    director = &scene.CreateObject("Director").AddComponent<Director>();
    bowl = &scene.CreateObject("Bowl");
    bowl->AddComponent<Baker>();
    egg = &bowl->AddChild("Egg");
    egg->AddComponent<Baker>();
    spoon = &scene.CreateObject("Spoon");
    spoon->AddComponent<Baker>();
    oven = &scene.CreateObject("Oven");
    oven->AddComponent<Baker>();
    Frames(1);
    calls.clear();
  }
  // One frame with the director's job run during it; the calls the frame made.
  Strings FrameWith(std::function<void()> job) {
    calls.clear();
    director->job = std::move(job);
    Frames(1);
    return std::exchange(calls, {});
  }

  Director* director = nullptr;
  GameObject* bowl = nullptr;
  GameObject* egg = nullptr;
  GameObject* spoon = nullptr;
  GameObject* oven = nullptr;
};

TEST_F(FrameListsTest, ScriptsStayInHierarchyOrderAsTheTreeChanges) {
  const struct {
    const char* name;
    std::function<void()> change;
  } changes[] = {
      {"a script added to an object", [&] { spoon->AddComponent<Baker>(); }},
      {"a child added in the middle", [&] { bowl->AddChild("Yolk").AddComponent<Baker>(); }},
      {"a copy of a subtree", [&] { engine.Instantiate(*bowl); }},
      {"an object moved under an earlier one", [&] { oven->SetParent(egg); }},
      {"an object moved to the top", [&] { egg->SetParent(nullptr); }},
      {"an object kept across scenes", [&] { engine.KeepAcrossScenes(*spoon); }},
      {"a script destroyed", [&] { engine.Destroy(*bowl->GetComponent<Baker>()); }},
      {"an object destroyed", [&] { engine.Destroy(*egg); }},
      {"an object hidden", [&] { bowl->SetActive(false); }},
      {"a script disabled", [&] { spoon->GetComponent<Baker>()->SetEnabled(false); }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    change();
    Frames(1);
    EXPECT_EQ(engine.CollectScripts(), WalkedScripts(engine));
  }
  // What the frame calls follows the same order, skipping what is hidden or disabled.
  calls.clear();
  Frames(1);
  Strings expected;
  for (Script* s : WalkedScripts(engine))
    if (s->IsActiveAndEnabled() && dynamic_cast<Baker*>(s)) expected.push_back(s->gameObject().name + ".Update");
  EXPECT_EQ(calls, expected);
  EXPECT_EQ(expected.front(), "Spoon.Update") << "the kept objects come first";
}

TEST_F(FrameListsTest, ChangesMadeDuringUpdateTakeEffectAsTheFrameGoesOn) {
  const struct {
    const char* name;
    std::function<void()> change;
    Strings thisFrame, nextFrame;
  } cases[] = {
      {"a script added starts next frame",
       [&] { spoon->AddComponent<Baker>(); },
       {"Bowl.Update", "Egg.Update", "Spoon.Update", "Oven.Update"},
       {"Spoon.Start", "Bowl.Update", "Egg.Update", "Spoon.Update", "Spoon.Update", "Oven.Update"}},
      {"a script destroyed never runs again",
       [&] { engine.Destroy(*egg->GetComponent<Baker>()); },
       {"Bowl.Update", "Spoon.Update", "Oven.Update"},
       {"Bowl.Update", "Spoon.Update", "Oven.Update"}},
      {"an object destroyed finishes its frame and is gone",
       [&] { engine.Destroy(*spoon); },
       {"Bowl.Update", "Egg.Update", "Spoon.Update", "Oven.Update"},
       {"Bowl.Update", "Egg.Update", "Oven.Update"}},
      {"a script disabled rests",
       [&] { spoon->GetComponent<Baker>()->SetEnabled(false); },
       {"Bowl.Update", "Egg.Update", "Oven.Update"},
       {"Bowl.Update", "Egg.Update", "Oven.Update"}},
      {"a parent hidden rests its children",
       [&] { bowl->SetActive(false); },
       {"Spoon.Update", "Oven.Update"},
       {"Spoon.Update", "Oven.Update"}},
      {"an object moved earlier runs once now, in its new place next frame",
       [&] { oven->SetParent(bowl); },
       {"Bowl.Update", "Egg.Update", "Spoon.Update", "Oven.Update"},
       {"Bowl.Update", "Egg.Update", "Oven.Update", "Spoon.Update"}},
  };
  for (const auto& [name, change, thisFrame, nextFrame] : cases) {
    SCOPED_TRACE(name);
    SetUp();
    EXPECT_EQ(FrameWith(change), thisFrame);
    EXPECT_EQ(FrameWith(nullptr), nextFrame);
    EXPECT_EQ(engine.CollectScripts(), WalkedScripts(engine));
  }
}

TEST_F(FrameListsTest, AnimatedComponentsRunInHierarchyOrderAndSeeWhatTheFrameAdded) {
  Whisk& first = egg->AddComponent<Whisk>();
  oven->AddComponent<Whisk>();
  spoon->AddComponent<Label>();
  Whisk& resting = spoon->AddComponent<Whisk>();
  resting.SetEnabled(false);
  EXPECT_EQ(FrameWith(nullptr),
            (Strings{"Bowl.Update", "Egg.Update", "Spoon.Update", "Oven.Update", "Egg.Animate", "Oven.Animate"}));

  // One added during Update works this very frame; one added by a whisk works this frame when it comes later.
  first.job = [&] { oven->AddChild("Tray").AddComponent<Whisk>(); };
  resting.SetEnabled(true);
  Strings frame = FrameWith([&] { bowl->AddComponent<Whisk>(); });
  EXPECT_EQ(Strings(frame.begin() + 4, frame.end()),
            (Strings{"Bowl.Animate", "Egg.Animate", "Spoon.Animate", "Oven.Animate", "Tray.Animate"}));

  // Hidden, disabled or on its way out, a component rests.
  egg->SetActive(false);
  oven->GetComponent<Whisk>()->SetEnabled(false);
  frame = FrameWith([&] { engine.Destroy(*bowl->GetComponent<Whisk>()); });
  EXPECT_EQ(Strings(frame.begin() + 3, frame.end()), (Strings{"Spoon.Animate", "Tray.Animate"}));
}

}  // namespace
}  // namespace cakery::frame_lists_test
