#pragma once

#include <cstddef>

#include "platform/core/Ref.h"

namespace cakery {

class Component;
class GameObject;

// What a kill, pause or count acts on: an object (with its components' tweens) or one component.
struct TweenTarget {
  const GameObject* object = nullptr;
  const Component* component = nullptr;

  TweenTarget(std::nullptr_t) {}
  TweenTarget(const GameObject* o) : object(o) {}
  TweenTarget(const GameObject& o) : object(&o) {}
  TweenTarget(const Component* c) : component(c) {}
  TweenTarget(const Component& c) : component(&c) {}
  template <class T>
  TweenTarget(const Ref<T>& ref) : TweenTarget(static_cast<const T*>(ref.Get())) {}
};

}  // namespace cakery
