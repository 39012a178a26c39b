#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Script.h"
#include "platform/scene/FieldTraits.h"

namespace cakery {

struct FieldDescription {
  std::string name;
  std::string typeName;
  // Sets the field from its scene value; throws BindError with the reason.
  std::function<void(Component&, const nlohmann::json&, BindContext&)> bind;
  // Copies the field from a template to its clone, pointing references into the clone.
  std::function<void(const Component&, Component&, const CloneMap&)> copy;
};

struct HandlerDescription {
  std::string name;
  std::string signature;  // "(bool)", for messages
  // Checks the scene's arguments and returns the call to make; throws BindError.
  std::function<std::function<void(Component&)>(const nlohmann::json& args)> bind;
};

// What the scene loader knows about one component or script class.
struct ClassDescription {
  std::string name;
  std::type_index type = typeid(void);
  bool isScript = false;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldDescription> fields;
  std::vector<HandlerDescription> handlers;

  const FieldDescription* FindField(std::string_view fieldName) const;
  const HandlerDescription* FindHandler(std::string_view handlerName) const;
};

template <class T>
class ClassBuilder;

// Every class a scene file can name. Filled by explicit calls at start-up, never by static initialisers.
class ClassRegistry {
 public:
  static ClassRegistry& Global();

  // Registers T under name and lets T describe itself through a static Describe(ClassBuilder<T>&).
  template <class T>
  ClassBuilder<T> Register(const std::string& name);

  const ClassDescription* Find(std::string_view name) const;
  const ClassDescription* FindByType(std::type_index type) const;
  // A new instance of the class, knowing its description.
  std::unique_ptr<Component> Create(const ClassDescription& description) const;

 private:
  ClassDescription& Add(const std::string& name, std::type_index type);
  std::map<std::string, std::unique_ptr<ClassDescription>, std::less<>> byName_;
  std::unordered_map<std::type_index, ClassDescription*> byType_;
};

// Declares a class's public fields and handlers once, by the names scene files use.
template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassDescription& description) : d_(description) {}

  template <class F>
  ClassBuilder& Field(const std::string& name, F T::*member) {
    d_.fields.push_back(FieldDescription{
        name, FieldTraits<F>::Name(),
        [member](Component& c, const nlohmann::json& value, BindContext& ctx) {
          FieldTraits<F>::Bind(static_cast<T&>(c).*member, value, ctx);
        },
        [member](const Component& from, Component& to, const CloneMap& map) {
          FieldTraits<F>::Copy(static_cast<const T&>(from).*member, static_cast<T&>(to).*member, map);
        }});
    return *this;
  }

  template <class... A>
  ClassBuilder& Handler(const std::string& name, void (T::*method)(A...)) {
    d_.handlers.push_back(HandlerDescription{
        name, Signature<std::decay_t<A>...>(), [method, name](const nlohmann::json& args) {
          return BindHandlerArgs<A...>(method, args, name);
        }});
    return *this;
  }

 private:
  template <class... A>
  static std::string Signature() {
    std::string out = "(";
    ((out += std::string(FieldTraits<A>::Name()) + ","), ...);
    if (out.size() > 1) out.pop_back();
    return out + ")";
  }

  template <class... A>
  static std::function<void(Component&)> BindHandlerArgs(void (T::*method)(A...), const nlohmann::json& args,
                                                         const std::string& name) {
    constexpr size_t count = sizeof...(A);
    size_t given = args.is_array() ? args.size() : (args.is_null() ? 0 : 1);
    if (given != count)
      throw BindError("handler " + name + Signature<std::decay_t<A>...>() + " takes " + std::to_string(count) +
                      " argument(s), the scene gives " + std::to_string(given));
    return BindArgs<A...>(method, args, std::index_sequence_for<A...>{});
  }

  template <class... A, size_t... I>
  static std::function<void(Component&)> BindArgs(void (T::*method)(A...), const nlohmann::json& args,
                                                  std::index_sequence<I...>) {
    auto values = std::make_tuple(ArgValue<std::decay_t<A>>(args, I)...);
    return [method, values](Component& c) {
      std::apply([&](const auto&... v) { (static_cast<T&>(c).*method)(v...); }, values);
    };
  }

  template <class V>
  static V ArgValue(const nlohmann::json& args, size_t index) {
    V value{};
    NoReferences ctx;
    FieldTraits<V>::Bind(value, args.is_array() ? args[index] : args, ctx);
    return value;
  }

  ClassDescription& d_;
};

template <class T>
ClassBuilder<T> ClassRegistry::Register(const std::string& name) {
  ClassDescription& d = Add(name, typeid(T));
  d.isScript = std::is_base_of_v<Script, T>;
  d.create = [] { return std::unique_ptr<Component>(new T()); };
  d.fields.clear();
  d.handlers.clear();
  ClassBuilder<T> builder(d);
  builder.Handler("SetEnabled", static_cast<void (T::*)(bool)>(&Component::SetEnabled));
  if constexpr (requires { T::Describe(builder); }) T::Describe(builder);
  return builder;
}

}  // namespace cakery
