#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"

namespace cakery {

// One component or script entry, as the file gives it.
struct ComponentRecord {
  std::string className;  // empty when the entry names no class
  bool isScript = false;  // listed under "scripts" rather than "components"
  bool enabled = true;
  std::string label;  // "component Sprite", "script EggController", for messages
  std::vector<std::pair<std::string, nlohmann::json>> fields;  // every other key, bound later
};

// One object of the tree, as the file gives it.
struct ObjectRecord {
  std::string name;
  std::string path;  // from the top of the scene, for messages and references
  bool active = true;
  bool keep = false;
  Vec3 position;
  Vec3 rotation;
  Vec3 scale{1, 1, 1};
  std::vector<ComponentRecord> components;  // components first, then scripts, in file order
  std::vector<ObjectRecord> children;
};

// A whole scene file before anything is created from it.
struct SceneFile {
  std::string sourceName;  // the file, for messages
  std::string name;        // the file's base name
  int version = 0;
  std::vector<ObjectRecord> objects;
  nlohmann::json autoplay = nlohmann::json::array();
};

}  // namespace cakery
