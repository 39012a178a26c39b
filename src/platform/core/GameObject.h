#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace cakery {

class Engine;
class Script;

// A node of a scene: name, own active flag, transform, components and ordered children.
class GameObject : public Tracked {
 public:
  explicit GameObject(std::string name = "");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  Transform transform{*this};

  bool activeSelf() const { return activeSelf_; }
  // Active and every parent active too.
  bool activeInHierarchy() const;
  // Shows or hides the object; scripts below it see OnEnable or OnDisable (and Awake the first time).
  void SetActive(bool active);

  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  // The first child with this name, or nullptr.
  GameObject* Child(std::string_view childName) const;
  // A descendant by a '/'-separated path of names, or nullptr.
  GameObject* Find(std::string_view path) const;
  // Names from the scene's top level down to this object, joined by '/'.
  std::string Path() const;
  int SiblingIndex() const;

  // Adds a new child object and returns it.
  GameObject& AddChild(std::string childName);
  // Moves this object under a new parent (nullptr: the top of its scene), by default keeping its world placement.
  void SetParent(GameObject* newParent, bool keepWorldPlacement = true);
  // Takes ownership of a detached object as the last child.
  GameObject& Adopt(std::unique_ptr<GameObject> child);
  std::unique_ptr<GameObject> Release(GameObject& child);

  template <class C, class... Args>
  C& AddComponent(Args&&... args) {
    return static_cast<C&>(AttachComponent(std::make_unique<C>(std::forward<Args>(args)...)));
  }
  Component& AttachComponent(std::unique_ptr<Component> component);
  // The first component of type C, or an empty reference.
  template <class C>
  Ref<C> GetComponent() const {
    for (auto& c : components_)
      if (auto* typed = dynamic_cast<C*>(c.get()); typed && !c->destroyPending_) return Ref<C>(typed);
    return {};
  }
  template <class C>
  std::vector<C*> GetComponents() const {
    std::vector<C*> out;
    for (auto& c : components_)
      if (auto* typed = dynamic_cast<C*>(c.get()); typed && !c->destroyPending_) out.push_back(typed);
    return out;
  }
  // The first C on this object or below it, depth first.
  template <class C>
  Ref<C> GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return {};
    if (auto own = GetComponent<C>()) return own;
    for (auto& child : children_)
      if (auto found = child->GetComponentInChildren<C>(includeInactive)) return found;
    return {};
  }
  // A component whose registered class name is className, or nullptr.
  Component* FindComponent(std::string_view className) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // The engine running this object's tree, or nullptr while it is detached.
  Engine* engine() const;
  // True for the hidden root of a scene or of the objects kept across scenes.
  bool IsRoot() const { return isRoot_; }
  bool IsDestroyPending() const { return destroyPending_; }

  // Visits this object and every descendant, parents before children.
  template <class F>
  void Walk(F&& visit) {
    visit(*this);
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->Walk(visit);
  }

 private:
  friend class Engine;
  friend class Scene;
  friend class Component;

  // Brings scripts in the subtree up to date with their activity: Awake, OnEnable, OnDisable.
  void PropagateActivity(bool nowActive);
  void NotifyComponentActivity(Component& component, bool nowActive);
  bool IsLive() const;
  // Tells the running engine that this tree's objects or components changed, so its frame lists are gathered anew.
  void TreeChanged() const;

  bool activeSelf_ = true;
  bool isRoot_ = false;
  bool destroyPending_ = false;
  Engine* rootEngine_ = nullptr;  // set on roots only
  GameObject* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace cakery
