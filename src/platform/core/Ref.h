#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace cakery {

// Base of everything a script can hold a reference to: objects and components.
class Tracked {
 public:
  Tracked() : life_(std::make_shared<char>(0)) {}
  Tracked(const Tracked&) : Tracked() {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;
  std::weak_ptr<char> LifeToken() const { return life_; }

 private:
  std::shared_ptr<char> life_;
};

namespace detail {
void WarnMissingTarget(const char* mangledType);
}

// A checked reference: it goes empty when its target is destroyed, and using an empty one
// logs a warning and acts on a detached stand-in instead of crashing.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target) {
    if (target) life_ = target->LifeToken();
  }
  Ref(T& target) : Ref(&target) {}
  template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>)
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  // The target, or nullptr when there is none or it was destroyed.
  T* Get() const { return life_.expired() ? nullptr : target_; }
  explicit operator bool() const { return Get() != nullptr; }
  T* operator->() const {
    if (T* t = Get()) return t;
    return Standin();
  }
  T& operator*() const { return *operator->(); }
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  void Reset() { *this = Ref(); }

 private:
  static T* Standin() {
    detail::WarnMissingTarget(typeid(T).name());
    static T standin;
    return &standin;
  }

  T* target_ = nullptr;
  std::weak_ptr<char> life_;
};

}  // namespace cakery
