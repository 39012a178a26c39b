#pragma once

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
  virtual void Animate(double /*deltaTime*/) {}

  // The registered description of this component's class, or nullptr for an unregistered one.
  const ClassDescription* Description() const { return description_; }
  std::string ClassName() const;

 protected:
  virtual void OnEnabledChanged(bool /*nowActive*/) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class ClassRegistry;
  GameObject* owner_ = nullptr;
  const ClassDescription* description_ = nullptr;
  bool enabled_ = true;
  bool destroyPending_ = false;
};

}  // namespace cakery
