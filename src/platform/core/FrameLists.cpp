/*
 * Gathers scripts, animated components and bodies in one depth-first walk of both trees, and
 * repeats it only when a list is requested after MarkStale.
 */
#include "platform/core/FrameLists.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Script.h"

namespace cakery {

const std::vector<Script*>& FrameLists::Scripts() {
  Refresh();
  return scripts_;
}

const std::vector<Component*>& FrameLists::Animated() {
  Refresh();
  return animated_;
}

const std::vector<FrameLists::BodyPlace>& FrameLists::Bodies() {
  Refresh();
  return bodies_;
}

void FrameLists::ForgetIdle() {
  std::erase_if(animated_, [](Component* c) { return !c->Animates(); });
}

void FrameLists::Refresh() {
  if (!Stale()) return;
  // The counters start at 1 and 0, so the first request gathers.
  gatheredAt_ = changes_;
  scripts_.clear();
  animated_.clear();
  bodies_.clear();
  Gather(engine_.persistentRoot(), -1);
  Gather(engine_.scene().root(), -1);
}

void FrameLists::Gather(GameObject& object, int above) {
  bool bodyPart = false;
  for (const auto& c : object.components()) {
    if (c->HasRole(Component::Role::Script)) scripts_.push_back(static_cast<Script*>(c.get()));
    if (c->Animates()) animated_.push_back(c.get());
    bodyPart = bodyPart || c->HasRole(Component::Role::Rigidbody) || c->HasRole(Component::Role::Collider);
  }
  // The hidden roots hold no bodies: the physics world starts below them.
  if (bodyPart && !object.IsRoot()) {
    bodies_.push_back({&object, above});
    // Children now refer to this entry. With a body at index 0, a plain child and a collider below
    // that, the collider's above is 0, as plain objects pass the index through.
    above = static_cast<int>(bodies_.size()) - 1;
  }
  for (size_t i = 0; i < object.children().size(); ++i) Gather(*object.children()[i], above);
}

}  // namespace cakery
