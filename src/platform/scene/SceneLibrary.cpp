/*
 * Turns scene names into files under the assets folder and has a fresh SceneLoader build the
 * chosen one. Load and Exists test the name before a path is made from it, so a bad name fails
 * without touching the disk. Names puts the entries of the separate list file through the same
 * test, and rethrows read and parse errors of that list as SceneError.
 */
#include "platform/scene/SceneLibrary.h"

#include "platform/core/BoundedFile.h"
#include "platform/core/JsonText.h"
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

std::filesystem::path SceneLibrary::FileFor(std::string_view name) const {
  return scenesDir_ / (std::string(name) + ".json");
}

// Only the scenes folder is stored, so its parent leads back to the assets: "a/scenes" gives
// "a/scenes.json".
std::filesystem::path SceneLibrary::ListFile() const { return scenesDir_.parent_path() / "scenes.json"; }

bool SceneLibrary::Exists(std::string_view name) const {
  return IsValidName(name) && BoundedFile::Exists(FileFor(name));
}

std::unique_ptr<Scene> SceneLibrary::Load(const std::string& name, GameObject* persistentRoot) const {
  if (!IsValidName(name)) {
    std::string shown = "scene \"" + name + "\"";
    throw SceneError(shown, {SceneError::Describe(shown, "", "", "",
                                                  "a scene name is a plain file name without '/', '\\' or \"..\"")});
  }
  std::filesystem::path file = FileFor(name);
  if (!BoundedFile::Exists(file))
    throw SceneError(file.string(), {SceneError::Describe(file.string(), "", "", "", "no such scene file")});
  return SceneLoader(registry_, PrefabResolver::BesideScenes(scenesDir_)).LoadFile(file, persistentRoot);
}

std::vector<std::string> SceneLibrary::Names() const {
  const std::string list = ListFile().string();
  std::string text;
  try {
    text = BoundedFile::Read(ListFile());
  } catch (const BoundedFileError& e) {
    // A missing list means no listed scenes; a list that fails to read for another reason is still
    // an error.
    if (e.reason() == BoundedFileError::Reason::Missing) return {};
    throw SceneError(list, {e.what()});
  }
  nlohmann::json names;
  try {
    names = JsonText::Parse(text, JsonText::Comments::Allowed);
  } catch (const JsonTextError& e) {
    throw SceneError(list, {list + ": the scene list is not valid JSON: " + e.what()});
  }
  if (!names.is_array()) throw SceneError(list, {list + ": the scene list must be a JSON list of scene names"});
  std::vector<std::string> out;
  for (const nlohmann::json& name : names) {
    // The type test must come first, as get_ref throws nlohmann's own exception on a value that is
    // not a text. One bad item rejects the whole list.
    if (!name.is_string() || !IsValidName(name.get_ref<const std::string&>()))
      throw SceneError(list, {list + ": " + name.dump() + " is not a scene name"});
    out.push_back(name.get<std::string>());
  }
  return out;
}

}  // namespace cakery
