/*
 * Keeps one description per scene name, with a second index by C++ type pointing at the same
 * objects. Registration fills them through Add; loading and cloning then look them up and build
 * instances with Create.
 */
#include "platform/scene/ClassRegistry.h"

namespace cakery {

const FieldDescription* ClassDescription::FindField(std::string_view fieldName) const {
  for (auto& f : fields)
    if (f.name == fieldName) return &f;
  return nullptr;
}

const HandlerDescription* ClassDescription::FindHandler(std::string_view handlerName) const {
  for (auto& h : handlers)
    if (h.name == handlerName) return &h;
  return nullptr;
}

ClassRegistry& ClassRegistry::Global() {
  static ClassRegistry registry;
  return registry;
}

// Registering a name again reuses its description object, so pointers held by existing components
// stay valid.
ClassDescription& ClassRegistry::Add(const std::string& name, std::type_index type) {
  auto& slot = byName_[name];
  if (!slot) slot = std::make_unique<ClassDescription>();
  slot->name = name;
  slot->type = type;
  byType_[type] = slot.get();
  return *slot;
}

const ClassDescription* ClassRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ClassDescription* ClassRegistry::FindByType(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ClassRegistry::Create(const ClassDescription& description) const {
  std::unique_ptr<Component> c = description.create();
  // Ties the instance to its description, through which Cloner later finds the fields to copy.
  c->description_ = &description;
  return c;
}

}  // namespace cakery
