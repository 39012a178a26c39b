#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "app/GesturePlayer.h"

namespace cakery {

class Engine;
class GameObject;

// A scene's autoplay steps that do not make sense; the message names the scene file and the step.
class AutoplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Plays each scene by the "autoplay" steps its file carries, acting only through the input layer:
//   {"tap": "@Egg"}, {"hold": "@Sieve", "seconds": 2}, {"hold": "@Sieve", "untilIdle": true},
//   {"drag": "@Knife", "to": "@Cake", "seconds": 1}, {"press": "@Lever"}, {"release": "@Lever"},
//   {"wait": 0.5}, {"waitFor": "@Popup"}; any step may carry "delay" seconds before it acts.
// A step that acts on an object waits until a press at the object's centre would reach it.
class AutoplayBot {
 public:
  explicit AutoplayBot(Engine& engine) : engine_(engine), gestures_(engine) {}

  // Call when a scene's first frame begins; checks the scene's steps and starts at the first.
  void SceneStarted();
  // Call once a frame before the engine steps.
  void Tick();
  bool Idle() const { return step_ >= steps_.size() && !gestures_.Busy(); }

 private:
  bool StrokeIsOver(const nlohmann::json& step);
  // In a window the bot answers what the ad SDKs put up as a player would; true while something is up.
  bool AnswerOverlay();
  bool Ready(const nlohmann::json& step);
  void Act(const nlohmann::json& step);
  void Validate(const nlohmann::json& steps) const;
  GameObject* Target(const nlohmann::json& reference) const;

  Engine& engine_;
  GesturePlayer gestures_;
  nlohmann::json steps_ = nlohmann::json::array();
  size_t step_ = 0;
  double stepStartedAt_ = 0;
  bool warnedStuck_ = false;
};

}  // namespace cakery
