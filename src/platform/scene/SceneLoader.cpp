/*
 * Passes one list of problems through parsing, prefab resolving, checking and building, so a
 * single failed load can report mistakes from several stages. An unreadable file or a JSON syntax
 * error ends the load early instead. Instantiate creates the objects in a first pass and binds
 * their fields in a second, then throws if the list holds anything. Objects to keep move to the
 * persistent root last.
 */
#include "platform/scene/SceneLoader.h"

#include <fstream>
#include <iterator>

#include "platform/core/BoundedFile.h"
#include "platform/scene/FieldTraits.h"
#include "platform/scene/PrefabResolver.h"
#include "platform/scene/SceneBinder.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneParser.h"

namespace cakery {

namespace {

// A component waiting for its fields, once the whole tree exists.
struct PendingFields {
  Component* component;
  const ClassDescription* description;
  // Points into the SceneFile being instantiated, whose record vectors must not change until
  // binding is over.
  const ComponentRecord* record;
  const ObjectRecord* object;
};

struct BuiltTree {
  std::vector<PendingFields> pending;
  // Top-level objects marked "keep", in file order; they stay under the scene's root until
  // Instantiate moves them.
  std::vector<GameObject*> kept;
};

// Goes depth first, so an object's own components are queued for binding before those of its
// children. Children are built with topLevel false, which makes "keep" on a nested record have no
// effect.
void BuildObject(const ClassRegistry& registry, const ObjectRecord& record, GameObject& parent,
                 bool topLevel, BuiltTree& built) {
  GameObject& object = parent.AddChild(record.name);
  object.transform.localPosition = record.position;
  object.transform.localEulerAngles = record.rotation;
  object.transform.localScale = record.scale;
  object.SetActive(record.active);
  if (topLevel && record.keep) built.kept.push_back(&object);
  for (const ComponentRecord& entry : record.components) {
    const ClassDescription* d = registry.Find(entry.className);
    // Passed over without a line, as Validate reports both cases; a caller that runs Instantiate
    // alone hears nothing of them.
    if (!d || d->isScript != entry.isScript) continue;
    Component& component = object.AttachComponent(registry.Create(*d));
    component.SetEnabled(entry.enabled);
    built.pending.push_back({&component, d, &entry, &record});
  }
  for (const ObjectRecord& child : record.children) BuildObject(registry, child, object, false, built);
}

// The file a record names in messages; records built by hand name the scene's.
const std::string& RecordFileOf(const SourceRef& source, const std::string& sceneFile) {
  return source ? source->file : sceneFile;
}

void ValidateObject(const ClassRegistry& registry, const std::string& sceneFile, const ObjectRecord& object,
                    std::vector<std::string>& problems) {
  const std::string& file = RecordFileOf(object.source, sceneFile);
  for (const ComponentRecord& entry : object.components) {
    if (entry.className.empty()) continue;  // the parser has said why
    const char* classKey = entry.isScript ? "class" : "type";
    const ClassDescription* d = registry.Find(entry.className);
    if (!d) {
      problems.push_back(SceneError::Describe(file, object.path, entry.label, classKey,
                                              "no " + std::string(entry.isScript ? "script" : "component") + " class " +
                                                  Quoted(entry.className) + " is registered"));
      continue;
    }
    if (d->isScript != entry.isScript) {
      problems.push_back(
          SceneError::Describe(file, object.path, entry.label, classKey,
                               d->isScript ? d->name + " is a script; list it under \"scripts\" with \"class\""
                                           : d->name + " is a component; list it under \"components\" with \"type\""));
      continue;
    }
    for (const FieldRecord& field : entry.fields) {
      if (d->FindField(field.name)) continue;
      std::string known;
      // Fields "speed" and "size" give "speed, size"; a class without fields leaves this empty and
      // the hint is dropped.
      for (auto& f : d->fields) known += (known.empty() ? "" : ", ") + f.name;
      // Uses the field's own source and path, not the object's, so the line names the file the
      // value is recorded as coming from.
      problems.push_back(SceneError::Describe(
          RecordFileOf(field.source, sceneFile), field.path, entry.label, field.name,
          d->name + " has no field " + Quoted(field.name) + (known.empty() ? "" : " (its fields: " + known + ")")));
    }
  }
  for (const ObjectRecord& child : object.children) ValidateObject(registry, sceneFile, child, problems);
}
}  // namespace

std::unique_ptr<Scene> SceneLoader::LoadFile(const std::filesystem::path& file, GameObject* persistentRoot) const {
  std::string name = file.string();
  std::string text;
  try {
    text = BoundedFile::Read(file);
  } catch (const BoundedFileError& e) {
    throw SceneError(name, {e.what()});
  }
  std::filesystem::path prefabs = prefabsDir_.empty() ? PrefabResolver::BesideScenes(file.parent_path()) : prefabsDir_;
  return Load(text, name, prefabs, persistentRoot);
}

std::unique_ptr<Scene> SceneLoader::LoadText(std::string_view text, const std::string& sourceName,
                                             GameObject* persistentRoot) const {
  return Load(text, sourceName, prefabsDir_, persistentRoot);
}

std::unique_ptr<Scene> SceneLoader::Load(std::string_view text, const std::string& sourceName,
                                         const std::filesystem::path& prefabsDir, GameObject* persistentRoot) const {
  std::vector<std::string> problems;
  SceneFile file = SceneParser::Parse(text, sourceName, problems);
  // Has to come before the next two steps: neither ValidateObject nor BuildObject looks at a
  // record's placement.
  PrefabResolver(prefabsDir).Resolve(file, problems);
  Validate(file, problems);
  return Instantiate(file, persistentRoot, std::move(problems));
}

void SceneLoader::Validate(const SceneFile& file, std::vector<std::string>& problems) const {
  for (const ObjectRecord& object : file.objects) ValidateObject(registry_, file.sourceName, object, problems);
}

std::unique_ptr<Scene> SceneLoader::Instantiate(const SceneFile& file, GameObject* persistentRoot,
                                                std::vector<std::string> problems) const {
  auto scene = std::make_unique<Scene>(file.name);
  scene->sourceFile = file.sourceName;
  scene->autoplay = file.autoplay;

  BuiltTree tree;
  for (const ObjectRecord& object : file.objects)
    BuildObject(registry_, object, scene->root(), true, tree);

  SceneBinder binder(*scene, persistentRoot, registry_, file.sourceName, problems);
  for (const PendingFields& p : tree.pending) {
    for (const FieldRecord& field : p.record->fields) {
      const FieldDescription* f = p.description->FindField(field.name);
      if (!f) continue;
      // Set before the bind, so that a problem raised during it is tied to this entry and field.
      binder.At(field.source.get(), field.path, p.record->label, field.name);
      // A value that fails is noted and the loop goes on to the next field, so one throw can list
      // several bad values.
      try {
        f->bind(*p.component, field.value, binder);
      } catch (const BindError& e) {
        binder.Problem(e.what());
      } catch (const nlohmann::json::exception& e) {
        binder.Problem(std::string("cannot read the value: ") + e.what());
      }
    }
  }
  // Checked before the move below: the throw destroys the half-built scene while the kept objects
  // are still in it. Problems handed in by the caller count too, so Load returns no scene that
  // failed Validate.
  if (!problems.empty()) throw SceneError(file.sourceName, std::move(problems));

  // Release takes the object from the scene's root and Adopt puts it under the persistent one.
  // Without a persistent root, kept objects stay in the scene.
  for (GameObject* object : tree.kept)
    if (persistentRoot) persistentRoot->Adopt(scene->root().Release(*object));
  return scene;
}

}  // namespace cakery
