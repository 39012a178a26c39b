#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace cakery {

class StepSequence;
struct SequenceState;
class Time;
class Random;
class Input;
class TweenEngine;
class SettingsStore;
class Device;

struct PointerEvent {
  int pointerId = 0;
  Vec2 screen;  // pixels, y down
  Vec3 world;   // through the main camera
};

struct Collision2D {
  std::string otherName;
  GameObject* other = nullptr;
};

// A behaviour attached to an object. The engine calls its lifecycle in this order:
// Awake (first time its object is active), OnEnable, Start (before its first Update), Update, OnDisable, OnDestroy.
class Script : public Component {
 public:
  Script();
  ~Script() override;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(const Collision2D&) {}
  // A script that must not wait for a paused game (the ad service, the pause panel) answers true: it keeps its
  // Update, sequences and timed calls while GamePause holds the rest. Its waits on game time still wait for the
  // game; real-time waits and the unscaled clock do not.
  virtual bool RunsWhilePaused() const { return false; }

  // Runs the sequence now up to its first wait; the frame loop resumes it. It ends with this script.
  void StartSequence(StepSequence sequence);
  void StopAllSequences();
  int RunningSequences() const;
  // Calls action after delay seconds of game time, unless this script is destroyed first.
  void Invoke(std::function<void()> action, double delay);
  void CancelInvokes();

  // The engine context; a detached stand-in answers with harmless defaults.
  Time& time() const;
  Random& random() const;
  Input& input() const;
  TweenEngine& tweens() const;
  SettingsStore& store() const;
  Device& device() const;

  bool awoken() const { return awoken_; }
  bool started() const { return started_; }

 private:
  friend class Engine;
  friend class GameObject;
  struct TimedCall {
    double due;
    long notBeforeFrame;
    std::function<void()> action;
  };
  // Resumes due sequences and timed calls; returns false when nothing is left to run.
  void RunDue();

  bool awoken_ = false;
  bool started_ = false;
  bool enabledSeen_ = false;  // whether OnEnable was the last activity call
  std::vector<std::unique_ptr<SequenceState>> sequences_;
  std::vector<TimedCall> timedCalls_;
};

}  // namespace cakery
