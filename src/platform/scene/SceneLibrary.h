#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/scene/ClassRegistry.h"

namespace cakery {

// The game's scenes by name: <assets>/scenes/<Name>.json, placing prefabs from <assets>/prefabs. Which scenes there
// are is written in <assets>/scenes.json, as the folder of a phone's app package cannot be listed.
class SceneLibrary {
 public:
  explicit SceneLibrary(std::filesystem::path assetsDir, const ClassRegistry& registry = ClassRegistry::Global());

  // A name that can only mean a file directly in the scenes folder: not empty, no '/', '\\' or "..".
  static bool IsValidName(std::string_view name);
  // Whether the name is valid and its scene file exists.
  bool Exists(std::string_view name) const;
  // The named scene, not live yet; throws SceneError for a bad name, a missing file or a broken scene.
  std::unique_ptr<Scene> Load(const std::string& name, GameObject* persistentRoot = nullptr) const;
  // The names the scene list holds, as it holds them; none without a list. Throws SceneError naming the list when
  // it is not a JSON list of scene names.
  std::vector<std::string> Names() const;
  // Where the scene list is.
  std::filesystem::path ListFile() const;
  // Where the named scene's file is or would be; the name is not checked.
  std::filesystem::path FileFor(std::string_view name) const;

 private:
  std::filesystem::path scenesDir_;
  const ClassRegistry& registry_;
};

}  // namespace cakery
