#pragma once

namespace cakery {

class Engine;

// The 2D rigid-body world of the running scene.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
  // Advances the simulation by this frame's game time in fixed steps.
  void Step(double /*deltaTime*/) {}

 private:
  [[maybe_unused]] Engine& engine_;
};

}  // namespace cakery
