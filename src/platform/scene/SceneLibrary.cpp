/*
 * Turns scene names into files in one folder and hands those files to a SceneLoader. Exists and
 * Load check a name before building a path from it, while FileFor joins whatever it is given.
 * Names applies the same check to file stems, so a name it lists is one that Load accepts.
 */
#include "platform/scene/SceneLibrary.h"

#include <algorithm>
#include <system_error>

#include "platform/scene/PrefabResolver.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

namespace cakery {

SceneLibrary::SceneLibrary(std::filesystem::path assetsDir, const ClassRegistry& registry)
    : scenesDir_(std::move(assetsDir) / "scenes"), registry_(registry) {}

bool SceneLibrary::IsValidName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
         name.find("..") == std::string_view::npos;
}

// The ending is appended rather than swapped in, so a dot in the name survives: "Level1.5" becomes
// Level1.5.json.
std::filesystem::path SceneLibrary::FileFor(std::string_view name) const {
  return scenesDir_ / (std::string(name) + ".json");
}

bool SceneLibrary::Exists(std::string_view name) const {
  std::error_code ec;
  // With ec passed in, a failed lookup counts as false instead of throwing.
  return IsValidName(name) && std::filesystem::is_regular_file(FileFor(name), ec);
}

std::unique_ptr<Scene> SceneLibrary::Load(const std::string& name, GameObject* persistentRoot) const {
  if (!IsValidName(name)) {
    std::string shown = "scene \"" + name + "\"";
    throw SceneError(shown, {SceneError::Describe(shown, "", "", "",
                                                  "a scene name is a plain file name without '/', '\\' or \"..\"")});
  }
  std::filesystem::path file = FileFor(name);
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec))
    throw SceneError(file.string(), {SceneError::Describe(file.string(), "", "", "", "no such scene file")});
  return SceneLoader(registry_, PrefabResolver::BesideScenes(scenesDir_)).LoadFile(file, persistentRoot);
}

std::vector<std::string> SceneLibrary::Names() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A missing folder sets ec and gives an empty list; an error part way ends the walk with the
  // names found so far.
  for (auto it = std::filesystem::directory_iterator(scenesDir_, ec);
       !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
    const std::filesystem::path& p = it->path();
    std::error_code typeError;
    if (p.extension() == ".json" && it->is_regular_file(typeError) && IsValidName(p.stem().string()))
      names.push_back(p.stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cakery
