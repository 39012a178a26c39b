/*
 * Binds JSON values to typed fields and carries those fields over when a template is cloned.
 * FieldTraits is picked by the field's type: Bind checks the kind of JSON value and throws
 * BindError on a mismatch, while Copy fills the clone's field. Plain values need neither context
 * nor map. References and events need both: Bind asks the BindContext for the object or the calls,
 * and Copy sends each target through CloneMap. Lists recurse into the traits of their item type.
 * The map must hold the cloned objects before Copy runs, or references between them stay on the
 * template.
 */
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace cakery {

// A scene value that does not fit its field; the loader adds the file, object and field.
class BindError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a field needs from the scene being loaded: references and event calls.
class BindContext {
 public:
  virtual ~BindContext() = default;
  // The object named by "@Path/To/Object"; throws BindError when it does not exist.
  virtual GameObject& ResolveObject(std::string_view reference) = 0;
  // Adds the scene's calls (an array of {"call": "@Path.Handler", "args": [...]}) to the event.
  virtual void BindEvent(Event& event, const nlohmann::json& calls) = 0;
};

// For handler arguments: plain values only.
class NoReferences : public BindContext {
 public:
  GameObject& ResolveObject(std::string_view reference) override {
    throw BindError("a reference (" + std::string(reference) + ") cannot be a handler argument");
  }
  void BindEvent(Event&, const nlohmann::json&) override { throw BindError("an event cannot be a handler argument"); }
};

// Where a template's objects went in its clone.
struct CloneMap {
  std::unordered_map<const GameObject*, GameObject*> objects;

  // An object outside the template maps to itself, so a clone's reference to something elsewhere
  // in the scene still points there.
  GameObject* Map(GameObject* original) const {
    auto it = objects.find(original);
    return it == objects.end() ? original : it->second;
  }
  // Components are matched by position: the one at index 2 of the original's owner maps to index 2
  // of the counterpart. This holds only while a clone keeps its components in the template's
  // order.
  template <class C>
  C* MapComponent(C* original) const {
    // A null or ownerless component has no position to look up, so this test must come before
    // gameObject().
    if (!original || !original->HasOwner()) return original;
    GameObject& owner = original->gameObject();
    GameObject* counterpart = Map(&owner);
    if (counterpart == &owner) return original;
    auto& from = owner.components();
    auto& to = counterpart->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
      if (from[i].get() == original) return dynamic_cast<C*>(to[i].get());
    return original;
  }
};

std::string JsonKind(const nlohmann::json& value);

// The primary template is left undefined, so a field of an unsupported type fails to compile.
// Enable exists for the specialisations that match a family of types through enable_if.
template <class T, class Enable = void>
struct FieldTraits;

template <class T>
struct PlainField {
  static void Copy(const T& from, T& to, const CloneMap&) { to = from; }
};

template <>
struct FieldTraits<bool> : PlainField<bool> {
  static const char* Name() { return "bool"; }
  static void Bind(bool& f, const nlohmann::json& v, BindContext&) {
    // There is no conversion from numbers or texts: 1 and "true" are both refused.
    if (!v.is_boolean()) throw BindError("expected a bool, got " + JsonKind(v));
    f = v.get<bool>();
  }
};

template <>
struct FieldTraits<int> : PlainField<int> {
  static const char* Name() { return "int"; }
  static void Bind(int& f, const nlohmann::json& v, BindContext&) {
    // A number written with a fraction part is refused even when it is whole: 3 binds, 3.0 does
    // not.
    if (!v.is_number_integer()) throw BindError("expected an int, got " + JsonKind(v));
    f = v.get<int>();
  }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainField<T> {
  static const char* Name() { return "number"; }
  static void Bind(T& f, const nlohmann::json& v, BindContext&) {
    // Integers count as numbers here, so 2 binds as 2.0.
    if (!v.is_number()) throw BindError("expected a number, got " + JsonKind(v));
    f = v.get<T>();
  }
};

template <>
struct FieldTraits<std::string> : PlainField<std::string> {
  static const char* Name() { return "text"; }
  static void Bind(std::string& f, const nlohmann::json& v, BindContext&) {
    if (!v.is_string()) throw BindError("expected a text, got " + JsonKind(v));
    f = v.get<std::string>();
  }
};

float NumberAt(const nlohmann::json& v, size_t i, const char* what);

template <>
struct FieldTraits<Vec2> : PlainField<Vec2> {
  static const char* Name() { return "vector2"; }
  static void Bind(Vec2& f, const nlohmann::json& v, BindContext&) {
    if (!v.is_array() || v.size() != 2) throw BindError("expected [x, y], got " + JsonKind(v));
    f = {NumberAt(v, 0, "x"), NumberAt(v, 1, "y")};
  }
};

template <>
struct FieldTraits<Vec3> : PlainField<Vec3> {
  static const char* Name() { return "vector3"; }
  static void Bind(Vec3& f, const nlohmann::json& v, BindContext&) {
    if (!v.is_array() || (v.size() != 2 && v.size() != 3))
      throw BindError("expected [x, y] or [x, y, z], got " + JsonKind(v));
    // A missing z becomes 0 rather than keeping the field's old value: [3, 4] gives (3, 4, 0).
    f = {NumberAt(v, 0, "x"), NumberAt(v, 1, "y"), v.size() == 3 ? NumberAt(v, 2, "z") : 0.0f};
  }
};

// Colours are "#rrggbb", "#rrggbbaa" or [r, g, b, a] with channels 0 to 1.
template <>
struct FieldTraits<Color> : PlainField<Color> {
  static const char* Name() { return "colour"; }
  static void Bind(Color& f, const nlohmann::json& v, BindContext&);
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static const char* Name() { return "object reference"; }
  static void Bind(Ref<GameObject>& f, const nlohmann::json& v, BindContext& ctx) {
    // An explicit null clears the reference, so a scene can undo a default; it is not an error.
    if (v.is_null()) {
      f.Reset();
      return;
    }
    if (!v.is_string()) throw BindError("expected an \"@Path\" reference, got " + JsonKind(v));
    // ResolveObject throws before the assignment, so a failed lookup leaves the field as it was.
    f = Ref<GameObject>(ctx.ResolveObject(v.get<std::string>()));
  }
  static void Copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CloneMap& map) {
    to = Ref<GameObject>(map.Map(from.Get()));
  }
};

// A reference to a component resolves to the first component of the field's type on the named object.
template <class C>
struct FieldTraits<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static const char* Name() { return "component reference"; }
  static void Bind(Ref<C>& f, const nlohmann::json& v, BindContext& ctx) {
    if (v.is_null()) {
      f.Reset();
      return;
    }
    if (!v.is_string()) throw BindError("expected an \"@Path\" reference, got " + JsonKind(v));
    GameObject& target = ctx.ResolveObject(v.get<std::string>());
    // The object may exist and still lack the component; that gets its own message, so the scene's
    // writer knows the path was right.
    Ref<C> found = target.GetComponent<C>();
    if (!found) throw BindError("object \"" + target.Path() + "\" has no component of this field's type");
    f = found;
  }
  static void Copy(const Ref<C>& from, Ref<C>& to, const CloneMap& map) { to = Ref<C>(map.MapComponent(from.Get())); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
  // Returns a std::string, unlike the other traits, because the text is put together from the
  // item's name; nested lists read "list of list of int".
  static std::string Name() { return std::string("list of ") + FieldTraits<T>::Name(); }
  // Each level puts its index in front of the reason, so a bad value in a nested list reads "item
  // 2: item 0: expected an int, ...". The first bad item stops the binding and leaves the items
  // before it in the field.
  static void Bind(std::vector<T>& f, const nlohmann::json& v, BindContext& ctx) {
    if (!v.is_array()) throw BindError("expected a list, got " + JsonKind(v));
    f.clear();
    f.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      T item{};
      try {
        FieldTraits<T>::Bind(item, v[i], ctx);
      } catch (const BindError& e) {
        throw BindError("item " + std::to_string(i) + ": " + e.what());
      }
      f.push_back(std::move(item));
    }
  }
  // The target is emptied first, so from and to must be different vectors. Items are copied
  // through their own traits, which is what retargets a list of references.
  static void Copy(const std::vector<T>& from, std::vector<T>& to, const CloneMap& map) {
    to.clear();
    to.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i) FieldTraits<T>::Copy(from[i], to[i], map);
  }
};

template <>
struct FieldTraits<Event> {
  static const char* Name() { return "event"; }
  static void Bind(Event& f, const nlohmann::json& v, BindContext& ctx) {
    // BindEvent walks the value by index, so its being an array is settled here.
    if (!v.is_array()) throw BindError("expected a list of calls, got " + JsonKind(v));
    ctx.BindEvent(f, v);
  }
  // A clone gets the scene's calls, retargeted into the clone; run-time listeners stay with the original.
  static void Copy(const Event& from, Event& to, const CloneMap& map) {
    // Starting from a new event drops whatever the target held, so copying twice does not double
    // the calls.
    to = Event();
    for (const BoundCall& call : from.BoundCalls()) {
      BoundCall copy = call;
      copy.target = Ref<GameObject>(map.Map(call.target.Get()));
      to.AddBoundCall(std::move(copy));
    }
  }
};

}  // namespace cakery
