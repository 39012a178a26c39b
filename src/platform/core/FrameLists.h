#pragma once

#include <cstdint>
#include <vector>

namespace cakery {

class Component;
class Engine;
class GameObject;
class Script;

// The components a frame calls, in hierarchy order (the objects kept across scenes first, then the scene): every
// script, every component that animates, and every object that carries a rigid body or a collider. A change to
// the shape of a live tree (an object or component added, removed or moved) marks the lists stale and they are
// gathered again when next asked for, so a frame that changes nothing walks no tree. Activity, enabled flags and
// pending destruction are left to the caller to check at the moment of the call, as they may change at any time.
class FrameLists {
 public:
  // An object with a rigid body or a collider, and the nearest listed object above it (-1: none).
  struct BodyPlace {
    GameObject* object;
    int above;
  };

  explicit FrameLists(Engine& engine) : engine_(engine) {}
  FrameLists(const FrameLists&) = delete;
  FrameLists& operator=(const FrameLists&) = delete;

  // Called by every change to the shape of the engine's trees.
  void MarkStale() { ++changes_; }
  // Whether the tree changed since the lists were last gathered.
  bool Stale() const { return gatheredAt_ != changes_; }

  const std::vector<Script*>& Scripts();
  const std::vector<Component*>& Animated();
  const std::vector<BodyPlace>& Bodies();
  // Drops the components whose first Animate showed they have nothing to do each frame.
  void ForgetIdle();

 private:
  void Refresh();
  void Gather(GameObject& object, int above);

  Engine& engine_;
  uint64_t changes_ = 1;
  uint64_t gatheredAt_ = 0;
  std::vector<Script*> scripts_;
  std::vector<Component*> animated_;
  std::vector<BodyPlace> bodies_;
};

}  // namespace cakery
