#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/audio/SoundSource.h"
#include "platform/core/Collider2D.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/OnDown.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// A live batter scene with vibration on, a finger that presses objects where the player would, and the
// trace read back as vibrations.
class IngredientStepFixture : public EngineFixture {
 protected:
  IngredientStepFixture() {
    OpenEmptyScene("BatterMake");
    engine.store().SetInt("Vib", 1);
  }


  // A step object whose script wakes when the test shows it, after its fields are set.
  GameObject& HiddenObject(const std::string& name) {
    GameObject& o = engine.CreateObject(name);
    o.SetActive(false);
    return o;
  }
  BoxCollider2D& TouchArea(GameObject& o, bool enabled) {
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetEnabled(enabled);
    return box;
  }
  // Looping, so a clip that is only a stand-in keeps playing until stopped.
  SoundSource& Sound(GameObject& owner, const std::string& name, bool loop = false) {
    auto& sound = owner.AddChild(name).AddComponent<SoundSource>();
    sound.clip = "sounds/" + name + ".wav";
    sound.loop = loop;
    return sound;
  }

  // Presses where the player's finger would aim at the object, whether or not its touch area is on.
  void Press(const GameObject& o) {
    engine.input().QueuePress(engine.input().TargetPoint(o));
    Frames(1);
  }
  void Release(const GameObject& o) {
    engine.input().QueueRelease(engine.input().TargetPoint(o));
    Frames(1);
  }
  void Tap(const GameObject& o) {
    Press(o);
    Release(o);
  }

  // The durations of the vibrations asked for so far, in order.
  std::vector<int> Vibrations() const {
    std::vector<int> ms;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded() && event.value("ev", "") == "haptics") ms.push_back(event.value("ms", 0));
    }
    return ms;
  }
};

}  // namespace cakery::testing
