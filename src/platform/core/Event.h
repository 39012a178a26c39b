#pragma once

#include <functional>
#include <vector>

#include "platform/core/Ref.h"

namespace cakery {

class GameObject;
class Component;

// One call wired in a scene file: a handler on an object, resolved when it is raised.
struct BoundCall {
  Ref<GameObject> target;
  std::string className;  // empty: a handler of the object itself (SetActive)
  std::string handler;
  std::function<void(GameObject&)> onObject;
  std::function<void(Component&)> onComponent;
};

// An ordered list of callbacks: the scene's bound calls first, then those added at run time.
class Event {
 public:
  void AddListener(std::function<void()> callback) { listeners_.push_back(std::move(callback)); }
  void RemoveAllListeners() { listeners_.clear(); }
  void AddBoundCall(BoundCall call) { bound_.push_back(std::move(call)); }
  // Calls every callback in order; an event without callbacks does nothing.
  void Invoke() const;
  bool Empty() const { return bound_.empty() && listeners_.empty(); }
  size_t Count() const { return bound_.size() + listeners_.size(); }
  std::vector<BoundCall>& BoundCalls() { return bound_; }
  const std::vector<BoundCall>& BoundCalls() const { return bound_; }
  const std::vector<std::function<void()>>& Listeners() const { return listeners_; }

 private:
  std::vector<BoundCall> bound_;
  std::vector<std::function<void()>> listeners_;
};

}  // namespace cakery
