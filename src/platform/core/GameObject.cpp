/*
 * Keeps the object tree and tells components when they become active or inactive. Each parent owns
 * its children, and the root at the top links to the engine, so whether an object is live is found
 * by climbing to it. Adopt, SetParent, SetActive and AttachComponent change the tree or a flag
 * first, then notify through PropagateActivity and NotifyComponentActivity, which call the
 * scripts. Those scripts may change the tree again, so activity is re-read at each step.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Script.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::~GameObject() {
  // Children and components go first, so their handles expire before this object's.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

bool GameObject::IsLive() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  // The top of a detached tree has no engine link, so its scripts stay asleep until it is adopted.
  return o->isRoot_ && o->rootEngine_ != nullptr;
}

void GameObject::TreeChanged() const {
  if (Engine* running = engine()) running->frameLists().MarkStale();
}

Engine* GameObject::engine() const {
  const GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o->isRoot_ ? o->rootEngine_ : nullptr;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool was = activeInHierarchy();
  activeSelf_ = active;
  bool now = activeInHierarchy();
  // Under a hidden parent the flag changes but the effective state does not, so nobody is
  // notified.
  if (was != now && IsLive()) PropagateActivity(now);
}

void GameObject::PropagateActivity(bool nowActive) {
  // Scripts may change activity while being notified; walk by index and re-check each step.
  for (size_t i = 0; i < components_.size(); ++i) {
    if (activeInHierarchy() == nowActive) NotifyComponentActivity(*components_[i], nowActive);
  }
  // A child's script may move an object elsewhere (kept across scenes) while woken: walk a copy of the list,
  // so no sibling is skipped, and pass over children that left.
  std::vector<GameObject*> children;
  children.reserve(children_.size());
  for (auto& c : children_) children.push_back(c.get());
  for (GameObject* child : children) {
    // A child switched off by its own flag was inactive before and stays so; its subtree has
    // nothing to hear.
    if (child->parent_ == this && child->activeSelf_ && activeInHierarchy() == nowActive)
      child->PropagateActivity(nowActive);
  }
}

void GameObject::NotifyComponentActivity(Component& component, bool nowActive) {
  if (!IsLive() || component.destroyPending_) return;
  auto* script = dynamic_cast<Script*>(&component);
  if (!script) {
    component.OnEnabledChanged(component.IsActiveAndEnabled());
    return;
  }
  if (nowActive) {
    if (!script->awoken_) {
      // Set before the call, so Awake runs once in the script's life, while OnEnable and OnDisable
      // alternate through enabledSeen_.
      script->awoken_ = true;
      script->Awake();
    }
    // Awake may have hidden the object or disabled the script again.
    if (script->IsActiveAndEnabled() && !script->enabledSeen_) {
      script->enabledSeen_ = true;
      script->OnEnable();
    }
  } else if (script->enabledSeen_) {
    script->enabledSeen_ = false;
    script->OnDisable();
  }
}

GameObject* GameObject::Child(std::string_view childName) const {
  for (auto& c : children_)
    if (c->name == childName && !c->destroyPending_) return c.get();
  return nullptr;
}

GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    // "Shop/Cake" looks for Shop here, then for Cake below it. A missing part ends the loop with
    // null, and an empty path answers this object.
    at = at->Child(head);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(at);
}

std::string GameObject::Path() const {
  if (isRoot_) return "";
  std::string out = name;
  // The hidden root is left out, so paths begin at the top-level object.
  for (const GameObject* p = parent_; p && !p->isRoot_; p = p->parent_) out = p->name + "/" + out;
  return out;
}

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  auto& siblings = parent_->children_;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return 0;
}

GameObject& GameObject::AddChild(std::string childName) {
  return Adopt(std::make_unique<GameObject>(std::move(childName)));
}

GameObject& GameObject::Adopt(std::unique_ptr<GameObject> child) {
  GameObject& c = *child;
  // Linked before TreeChanged and the waking, which both climb through parent_ to find the engine.
  c.parent_ = this;
  children_.push_back(std::move(child));
  TreeChanged();
  if (c.IsLive() && c.activeInHierarchy()) c.PropagateActivity(true);
  return c;
}

// Hands ownership to the caller, or null if the object is not a direct child. Scripts are not
// notified; that is left to the caller.
std::unique_ptr<GameObject> GameObject::Release(GameObject& child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == &child; });
  if (it == children_.end()) return nullptr;
  TreeChanged();
  std::unique_ptr<GameObject> out = std::move(*it);
  children_.erase(it);
  out->parent_ = nullptr;
  return out;
}

void GameObject::SetParent(GameObject* newParent, bool keepWorldPlacement) {
  if (!parent_) return;
  if (!newParent) {
    newParent = parent_;
    while (!newParent->isRoot_ && newParent->parent_) newParent = newParent->parent_;
  }
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // never under its own subtree

  // Read before the move, since world values depend on the parents above.
  Vec3 worldPos = transform.position();
  Quat worldRot = transform.rotation();
  Vec3 worldScale = transform.lossyScale();
  bool wasActive = activeInHierarchy() && IsLive();

  std::unique_ptr<GameObject> self = parent_->Release(*this);
  // Linked by hand because Adopt would send a waking pass before the placement is restored, even
  // when activity has not changed.
  self->parent_ = newParent;
  newParent->children_.push_back(std::move(self));
  TreeChanged();

  if (keepWorldPlacement) {
    transform.SetPosition(worldPos);
    transform.SetRotation(worldRot);
    transform.SetLossyScale(worldScale);
  }
  bool nowActive = activeInHierarchy() && IsLive();
  // Comes after the placement, so a script woken by the move already sees its final position.
  if (wasActive != nowActive) PropagateActivity(nowActive);
}

Component& GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.owner_ = this;
  // typeid sees the object's real class through the base reference; a description set earlier is
  // kept.
  if (!c.description_) c.description_ = ClassRegistry::Global().FindByType(typeid(c));
  components_.push_back(std::move(component));
  TreeChanged();
  // On a live, active object Awake runs before this returns, so fields the caller sets afterwards
  // come too late for it.
  if (IsLive() && activeInHierarchy()) NotifyComponentActivity(c, true);
  return c;
}

Component* GameObject::FindComponent(std::string_view className) const {
  for (auto& c : components_)
    if (!c->destroyPending_ && c->Description() && c->Description()->name == className) return c.get();
  return nullptr;
}

}  // namespace cakery
