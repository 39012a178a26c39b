/*
 * Answers a component's questions about its owner and reports changes of its activity. SetEnabled
 * compares the state before and after the switch, so toggling a component on a hidden object
 * notifies nobody.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

namespace {
// One object is shared by all detached components, so a change made through one is seen by the
// others.
GameObject& DetachedObject() {
  static GameObject detached("(detached)");
  return detached;
}
}  // namespace

GameObject& Component::gameObject() const { return owner_ ? *owner_ : DetachedObject(); }
Transform& Component::transform() const { return gameObject().transform; }
Engine* Component::engine() const { return owner_ ? owner_->engine() : nullptr; }

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  bool wasActive = IsActiveAndEnabled();
  enabled_ = on;
  bool nowActive = IsActiveAndEnabled();
  if (owner_ && wasActive != nowActive) owner_->NotifyComponentActivity(*this, nowActive);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

std::string Component::ClassName() const { return description_ ? description_->name : "(unregistered)"; }

}  // namespace cakery
