#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ClassRegistry.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneFile.h"

namespace cakery {

// Builds scenes from scene files in three steps: plain records, checks against the registry, then objects.
class SceneLoader {
 public:
  // Prefabs come from prefabsDir; left empty, a file's come from beside its folder and text has none.
  explicit SceneLoader(const ClassRegistry& registry = ClassRegistry::Global(), std::filesystem::path prefabsDir = {})
      : registry_(registry), prefabsDir_(std::move(prefabsDir)) {}

  // The scene in this file, not live yet, with "keep" objects moved under persistentRoot; throws SceneError.
  std::unique_ptr<Scene> LoadFile(const std::filesystem::path& file, GameObject* persistentRoot = nullptr) const;
  // The same from text already read; sourceName stands for the file in messages and names the scene.
  std::unique_ptr<Scene> LoadText(std::string_view text, const std::string& sourceName,
                                  GameObject* persistentRoot = nullptr) const;

  // Adds a problem line for each entry whose class, or one of whose fields, is not registered.
  void Validate(const SceneFile& file, std::vector<std::string>& problems) const;
  // Creates the tree and components, then binds fields so references reach anywhere; throws SceneError on any problem.
  std::unique_ptr<Scene> Instantiate(const SceneFile& file, GameObject* persistentRoot,
                                     std::vector<std::string> problems = {}) const;

 private:
  std::unique_ptr<Scene> Load(std::string_view text, const std::string& sourceName,
                              const std::filesystem::path& prefabsDir, GameObject* persistentRoot) const;

  const ClassRegistry& registry_;
  std::filesystem::path prefabsDir_;
};

}  // namespace cakery
