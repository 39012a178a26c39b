#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/ScriptRegistry.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/store/SettingsStore.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// A live cream scene with vibration on, a finger that acts at world points, and every scene it asks for opened
// as an empty stand-in so the hand-off can be seen.
class CreamFixture : public EngineFixture {
 protected:
  CreamFixture() {
    ResetGameStatics();
    engine.SetSceneLoader([this](const std::string& name) {
      opened.push_back(name);
      return std::make_unique<Scene>(name);
    });
    OpenEmptyScene("3.StrawberryCream");
    engine.store().SetInt("Vib", 1);
  }
  ~CreamFixture() override { ResetGameStatics(); }

  // Looping, so the silent stand-in keeps playing until it is stopped.
  SoundSource& Sound(const std::string& name) {
    auto& sound = Object(name).AddComponent<SoundSource>();
    sound.clip = "sounds/" + name + ".wav";
    sound.loop = true;
    return sound;
  }

  Vec2 Screen(Vec3 world) { return engine.input().WorldToScreen(world); }
  void PressAt(Vec3 world) {
    engine.input().QueuePress(Screen(world));
    Frames(1);
  }
  void MoveTo(Vec3 world) {
    engine.input().QueueMove(Screen(world));
    Frames(1);
  }
  void ReleaseAt(Vec3 world) {
    engine.input().QueueRelease(Screen(world));
    Frames(1);
  }

  // The trace events of one kind, parsed.
  std::vector<nlohmann::json> Events(const std::string& kind) const {
    std::vector<nlohmann::json> out;
    for (const std::string& line : TraceLines()) {
      nlohmann::json event = nlohmann::json::parse(line, nullptr, false);
      if (!event.is_discarded() && event.value("ev", "") == kind) out.push_back(event);
    }
    return out;
  }

  std::vector<std::string> opened;
};

inline void ExpectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

}  // namespace cakery::testing
