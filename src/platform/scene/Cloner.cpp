/*
 * Copies a tree in two passes: CopyTree builds the objects and components and records which copy
 * stands for which original, then CopyFields fills in the fields. The split is needed because a
 * field may refer to an object later in the tree, whose copy must already be in the map.
 */
#include "platform/scene/Cloner.h"

#include "platform/core/Log.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

namespace {
std::unique_ptr<GameObject> CopyTree(const GameObject& from, CloneMap& map) {
  auto to = std::make_unique<GameObject>(from.name);
  to->transform.localPosition = from.transform.localPosition;
  to->transform.localEulerAngles = from.transform.localEulerAngles;
  to->transform.localScale = from.transform.localScale;
  to->SetActive(from.activeSelf());
  map.objects[&from] = to.get();
  for (auto& c : from.components()) {
    const ClassDescription* d = c->Description();
    if (!d) {
      Log::Warning("cloning " + from.Path() + ": a component of an unregistered class is left out");
      continue;
    }
    Component& copy = to->AttachComponent(ClassRegistry::Global().Create(*d));
    copy.SetEnabled(c->enabled());
  }
  for (auto& child : from.children())
    if (!child->IsDestroyPending()) to->Adopt(CopyTree(*child, map));
  return to;
}

void CopyFields(const GameObject& from, const CloneMap& map) {
  GameObject* to = map.Map(const_cast<GameObject*>(&from));
  auto& target = to->components();
  size_t t = 0;
  for (auto& c : from.components()) {
    const ClassDescription* d = c->Description();
    if (!d) continue;
    for (auto& field : d->fields) field.copy(*c, *target[t], map);
    // Advances only for registered components, matching what CopyTree attached: with the second of
    // three unregistered, the third pairs with copy index 1.
    ++t;
  }
  for (auto& child : from.children())
    if (!child->IsDestroyPending()) CopyFields(*child, map);
}
}  // namespace

std::unique_ptr<GameObject> Cloner::Clone(const GameObject& original) {
  CloneMap map;
  std::unique_ptr<GameObject> copy = CopyTree(original, map);
  CopyFields(original, map);
  return copy;
}

}  // namespace cakery
