/*
 * Gives a test its own assets folder, made of links to the shipped one, in which single scenes can
 * be replaced. A test loads a shipped scene as JSON, edits it, perhaps with DropObject, and puts
 * it in place with WriteScene. DropObject first erases the object from the tree and then clears
 * the references to it throughout the scene. The folder lasts as long as the PatchedAssets object.
 */
#include "support/PatchedAssets.h"

#include <fstream>

#include "support/RunProgram.h"

namespace cakery::testing {

namespace {

namespace fs = std::filesystem;

const fs::path kShippedAssets = fs::path(CAKERY_TEST_DATA) / ".." / ".." / "assets";

// Whether a scene value is a reference to target or to an object under it ("@A/B", "@A/B/C", "@A/B.Handler").
bool RefersTo(const nlohmann::json& value, const std::string& target) {
  if (!value.is_string()) return false;
  const std::string& text = value.get_ref<const std::string&>();
  const std::string ref = "@" + target;
  if (text.rfind(ref, 0) != 0) return false;
  // The character after the match must end a name: for target "A/B", "@A/B/C" counts but "@A/Box"
  // does not.
  return text.size() == ref.size() || text[ref.size()] == '/' || text[ref.size()] == '.';
}

// A call {"call": "@Target.Handler", ...} aimed at the dropped object.
bool IsCallTo(const nlohmann::json& value, const std::string& target) {
  return value.is_object() && value.contains("call") && RefersTo(value["call"], target);
}

void DropReferences(nlohmann::json& node, const std::string& target) {
  if (node.is_object()) {
    for (auto it = node.begin(); it != node.end();) {
      if (RefersTo(*it, target)) {
        it = node.erase(it);
        continue;
      }
      DropReferences(*it, target);
      ++it;
    }
  } else if (node.is_array()) {
    for (auto it = node.begin(); it != node.end();) {
      // In an array the whole call entry goes. A call held as an object's member is only descended
      // into, and loses its "call" key there.
      if (RefersTo(*it, target) || IsCallTo(*it, target)) {
        it = node.erase(it);
        continue;
      }
      DropReferences(*it, target);
      ++it;
    }
  }
}

// An entry's object name: its own, or for a prefab placed without one, the name of the prefab's root.
std::string ObjectName(const nlohmann::json& entry) {
  if (entry.contains("name") || !entry.contains("prefab")) return entry.value("name", "");
  std::ifstream in(kShippedAssets / "prefabs" / (entry["prefab"].get<std::string>() + ".json"));
  return nlohmann::json::parse(in, nullptr, true, true)["object"].value("name", "");
}

bool EraseObject(nlohmann::json& objects, const std::string& path) {
  if (!objects.is_array()) return false;
  size_t slash = path.find('/');
  std::string first = path.substr(0, slash);
  for (auto it = objects.begin(); it != objects.end(); ++it) {
    if (ObjectName(*it) != first) continue;
    if (slash == std::string::npos) {
      objects.erase(it);
      return true;
    }
    // The path loses one name per level: "A/B/C" finds A here, then looks for "B/C" in its
    // children. Only the first entry of a matching name is followed, and only children written in
    // the scene entry itself are searched.
    return it->contains("children") && EraseObject((*it)["children"], path.substr(slash + 1));
  }
  return false;
}

}  // namespace

PatchedAssets::PatchedAssets() : dir_(FreshTempDir("assets")) {
  for (const fs::directory_entry& entry : fs::directory_iterator(kShippedAssets)) {
    if (entry.path().filename() == "scenes") continue;
    // The canonical path is absolute, so the link resolves from the temporary folder too. Scenes
    // are linked file by file below, in a real directory, so that one can be swapped alone.
    fs::create_directory_symlink(fs::canonical(entry.path()), dir_ / entry.path().filename());
  }
  fs::create_directory(dir_ / "scenes");
  for (const fs::directory_entry& entry : fs::directory_iterator(kShippedAssets / "scenes"))
    fs::create_symlink(fs::canonical(entry.path()), dir_ / "scenes" / entry.path().filename());
}

PatchedAssets::~PatchedAssets() {
  std::error_code ignored;
  // remove_all deletes the links without following them, so the shipped assets stay. The error
  // code keeps a failed removal from throwing out of the destructor.
  fs::remove_all(dir_, ignored);
}

nlohmann::json PatchedAssets::ShippedScene(const std::string& name) {
  std::ifstream in(kShippedAssets / "scenes" / (name + ".json"));
  return nlohmann::json::parse(in, nullptr, true, true);
}

void PatchedAssets::WriteScene(const std::string& name, const nlohmann::json& scene) const {
  fs::path file = dir_ / "scenes" / (name + ".json");
  // The link must go first, since opening it for writing would overwrite the shipped scene it
  // points to.
  fs::remove(file);
  std::ofstream(file) << scene.dump(1);
}

bool PatchedAssets::DropObject(nlohmann::json& scene, const std::string& path) {
  if (!EraseObject(scene["objects"], path)) return false;
  DropReferences(scene, path);
  return true;
}

}  // namespace cakery::testing
