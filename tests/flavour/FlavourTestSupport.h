#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/ScriptRegistry.h"
#include "platform/audio/SoundSource.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace cakery::testing {

// A live flavour scene with the hand-off statics cleared and every scene request recorded but not carried out,
// so a test can still look at the scene that asked to leave.
class FlavourFixture : public EngineFixture {
 protected:
  explicit FlavourFixture(const std::string& sceneName) {
    ResetGameStatics();
    engine.SetSceneLoader([this](const std::string& name) {
      opened.push_back(name);
      return std::unique_ptr<Scene>();
    });
    OpenEmptyScene(sceneName);
  }
  ~FlavourFixture() override { ResetGameStatics(); }

  GameObject& Hidden(const std::string& name, Vec3 at = {}, GameObject* parent = nullptr) {
    GameObject& o = Object(name, at, parent);
    o.SetActive(false);
    return o;
  }
  SoundSource& Sound(const std::string& name, bool loop = false) {
    auto& sound = Object(name).AddComponent<SoundSource>();
    sound.clip = "sounds/" + name + ".wav";
    sound.loop = loop;
    return sound;
  }

  void PressAt(Vec2 screen) {
    engine.input().QueuePress(screen);
    Frames(1);
  }
  void ReleaseAt(Vec2 screen) {
    engine.input().QueueRelease(screen);
    Frames(1);
  }
  // Where the player's finger would aim at the object.
  Vec2 Aim(const GameObject& o) { return engine.input().TargetPoint(o); }
  // A tap on the object: pressed in one frame, released in the next.
  void Tap(const GameObject& o) {
    PressAt(Aim(o));
    ReleaseAt(Aim(o));
  }
  // Marks the moment from which At counts.
  void Mark() { mark = engine.time.time; }
  // Steps to the first frame at least t seconds after the mark.
  void At(double t) {
    while (engine.time.time + 1e-6 < mark + t) Frames(1);
  }

  std::vector<std::string> opened;
  double mark = 0;
};

}  // namespace cakery::testing
