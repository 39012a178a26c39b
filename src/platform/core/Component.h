#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Ref.h"

namespace cakery {

class GameObject;
class Transform;
class Engine;
struct ClassDescription;

// Something attached to an object: a sprite, a collider, a script...
class Component : public Tracked {
 public:
  // The kinds of component the engine's frame lists gather; a component says which it is when made.
  enum class Role : uint8_t { Plain = 0, Script = 1, Rigidbody = 2, Collider = 4 };

  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  // The object this is attached to; a detached stand-in answers with a detached object.
  GameObject& gameObject() const;
  Transform& transform() const;
  bool HasOwner() const { return owner_ != nullptr; }
  // The engine running this component's object, or nullptr while detached.
  Engine* engine() const;

  bool enabled() const { return enabled_; }
  // Enables or disables this component; scripts see OnEnable and OnDisable.
  void SetEnabled(bool on);
  // Enabled and on an object that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Marked by Engine::Destroy and gone at the end of the frame.
  bool IsDestroyPending() const { return destroyPending_; }

  // Per-frame work of engine components (animators, particles, masks), after tweens and physics.
  // This default marks the component as one that never animates, so the frame stops calling it.
  virtual void Animate(double /*deltaTime*/) { animates_ = false; }
  bool Animates() const { return animates_; }

  bool HasRole(Role role) const { return static_cast<uint8_t>(role_) & static_cast<uint8_t>(role); }

  // The registered description of this component's class, or nullptr for an unregistered one.
  const ClassDescription* Description() const { return description_; }
  std::string ClassName() const;

 protected:
  explicit Component(Role role) : role_(role) {}
  virtual void OnEnabledChanged(bool /*nowActive*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ClassRegistry;
  GameObject* owner_ = nullptr;
  const ClassDescription* description_ = nullptr;
  bool enabled_ = true;
  bool destroyPending_ = false;
  bool animates_ = true;  // until the default Animate has run once
  Role role_ = Role::Plain;
};

}  // namespace cakery
