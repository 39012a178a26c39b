#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace cakery {

// The file a record was written in and, for a placed piece, where the piece went in the file around it.
struct RecordSource {
  std::string file;  // for messages: the file, and where its piece was placed
  // A piece's file names its objects from its root's own name; the piece was placed at placedPath of outer.
  std::string rootName;
  std::string placedPath;
  std::shared_ptr<const RecordSource> outer;  // null for the scene file itself

  // The path, written in this file, as the scene names it: a path from the piece's root moves to where it was placed.
  std::string InScene(std::string_view path) const;
};

using SourceRef = std::shared_ptr<const RecordSource>;

// One field value and who set it: the entry's own file, or a placement that overrode it.
struct FieldRecord {
  std::string name;
  nlohmann::json value;
  SourceRef source;
  std::string path;  // the object's path as that file names it
};

// One component or script entry, as the file gives it.
struct ComponentRecord {
  std::string className;  // empty when the entry names no class
  bool isScript = false;  // listed under "scripts" rather than "components"
  bool enabled = true;
  std::string label;  // "component Sprite", "script EggController", for messages
  std::vector<FieldRecord> fields;  // every other key, by name, bound later
};

// What a placement changes on one entry of its piece: "Panel/Message/Text" is the Text of the piece's Panel/Message,
// "AnimCom" the AnimCom of its root.
struct OverrideRecord {
  std::string target;      // as written, for messages
  std::string objectPath;  // inside the piece, empty for its root
  std::string className;
  std::optional<bool> enabled;
  std::vector<std::pair<std::string, nlohmann::json>> fields;
};

struct ObjectRecord;

// An object that places a piece from a prefab file, with what it changes of the piece.
struct PlacementRecord {
  std::string prefab;      // the prefab's name: <prefabs>/<prefab>.json
  std::string parentPath;  // where it goes, as its file names it
  std::optional<std::string> name;
  std::optional<bool> active;
  std::optional<bool> keep;
  std::optional<Vec3> position;
  std::optional<Vec3> rotation;
  std::optional<Vec3> scale;
  std::vector<OverrideRecord> overrides;
};

// One object of the tree, as the file gives it.
struct ObjectRecord {
  std::string name;
  std::string path;  // from the top of its file, for messages
  SourceRef source;
  bool active = true;
  bool keep = false;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
  std::vector<ComponentRecord> components;  // components first, then scripts, in file order
  std::vector<ObjectRecord> children;
  // Set while the object stands for a placed piece; the prefab step replaces it by the piece. The components and
  // children written beside it are added to the piece's root.
  std::optional<PlacementRecord> placement;
};

// A whole scene file before anything is created from it.
struct SceneFile {
  std::string sourceName;  // the file, for messages
  std::string name;        // the file's base name
  int version = 0;
  std::vector<ObjectRecord> objects;
  nlohmann::json autoplay = nlohmann::json::array();
};

// A prefab file: one object tree that scenes and other prefabs place.
struct PrefabFile {
  std::string sourceName;
  int version = 0;
  std::optional<ObjectRecord> root;
};

}  // namespace cakery
