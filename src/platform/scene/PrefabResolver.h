#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/SceneFile.h"

namespace cakery {

// Puts the pieces that a scene places from prefab files into its records, as if their objects were written there.
class PrefabResolver {
 public:
  // Prefab files are <prefabsDir>/<Name>.json; an empty folder means the scene can place none.
  explicit PrefabResolver(std::filesystem::path prefabsDir) : dir_(std::move(prefabsDir)) {}

  // Replaces every placement in the file by its piece; each problem adds a line naming the file that has it.
  void Resolve(SceneFile& file, std::vector<std::string>& problems);

  // The prefab folder that goes with a scenes folder: its sibling "prefabs".
  static std::filesystem::path BesideScenes(const std::filesystem::path& scenesDir);

 private:
  void ResolveList(std::vector<ObjectRecord>& list, bool topLevel);
  ObjectRecord Place(const ObjectRecord& placement, bool topLevel);
  std::optional<ObjectRecord> ReadPiece(const ObjectRecord& placement, std::shared_ptr<RecordSource> source);
  void Override(ObjectRecord& root, const ObjectRecord& placement, const std::string& placedPath);
  static void Add(ObjectRecord& root, ObjectRecord& placement);
  const std::string* Text(const std::string& prefab);
  std::string CycleThrough(const std::string& prefab) const;
  std::filesystem::path FileFor(const std::string& prefab) const;
  void Problem(const ObjectRecord& at, const std::string& field, const std::string& reason);

  std::filesystem::path dir_;
  std::map<std::string, std::optional<std::string>> texts_;
  std::vector<std::string> placing_;  // the prefabs being placed, outermost first
  std::vector<std::string>* problems_ = nullptr;
};

}  // namespace cakery
