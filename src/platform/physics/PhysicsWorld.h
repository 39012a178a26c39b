#pragma once

#include <memory>

#include "platform/core/Math.h"

namespace cakery {

class Engine;

// The 2D rigid-body world of the running scene and the objects kept across scenes.
//
// Each frame it runs as many fixed steps (time.fixedDeltaTime) as the frame's game time allows, at most
// kMaxStepsPerFrame. Before each step, bodies and fixtures follow the active objects, their Rigidbody2D settings
// and colliders, and objects moved by scripts or tweens carry their bodies along; after it, kinematic and dynamic
// bodies move their objects, and scripts on both sides hear of contacts that began.
class PhysicsWorld {
 public:
  // More would let one slow frame run the simulation for ages; the time beyond it is dropped.
  static constexpr int kMaxStepsPerFrame = 10;

  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the simulation by this frame's game time in fixed steps; time not yet worth a step waits for the next.
  void Step(double deltaTime);

  // World units per second squared; (0, -9.81) to begin with.
  Vec2 gravity() const;
  void SetGravity(Vec2 unitsPerSecondSquared);
  // Bodies in the simulation now, lone colliders' static bodies included.
  int BodyCount() const;
  // Fixed steps taken since the engine started.
  long StepCount() const;

 private:
  struct Impl;
  void FixedStep(double seconds);

  Engine& engine_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace cakery
