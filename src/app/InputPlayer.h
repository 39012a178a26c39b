#pragma once

#include <cstddef>

#include "app/GesturePlayer.h"
#include "app/InputScript.h"

namespace cakery {

class Engine;

// Plays an input script: each part starts when its scene opens, each action at its time in that scene (game
// time, and real time while the game is paused).
class InputPlayer {
 public:
  InputPlayer(Engine& engine, InputScript script);

  // Call when a scene's first frame begins.
  void SceneStarted(const std::string& name);
  // Call once a frame before the engine steps.
  void Tick();
  // Every part has been played to its end.
  bool Finished() const;

 private:
  GesturePlayer::PointSource PointOf(const InputTarget& target, int line) const;
  void SetNetwork(bool online);
  bool PlayAtOnce(const InputAction& action);

  Engine& engine_;
  InputScript script_;
  GesturePlayer gestures_;
  size_t nextPart_ = 0;
  const InputScene* part_ = nullptr;
  size_t nextAction_ = 0;
  bool firstScene_ = true;
  double partStartedAt_ = 0;
};

}  // namespace cakery
