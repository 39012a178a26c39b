#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace cakery::testing {

// A copy of the game's assets folder for one run, every entry linked to the shipped one except the scene files a
// test rewrites.
class PatchedAssets {
 public:
  PatchedAssets();
  ~PatchedAssets();
  PatchedAssets(const PatchedAssets&) = delete;
  PatchedAssets& operator=(const PatchedAssets&) = delete;

  const std::filesystem::path& dir() const { return dir_; }
  // The shipped scene file, parsed (comments allowed).
  static nlohmann::json ShippedScene(const std::string& name);
  // Writes the scene in place of the shipped one.
  void WriteScene(const std::string& name, const nlohmann::json& scene) const;

  // Removes the object at path ("Canvas/AdPanel") and every field, list entry and call that refers to it or to
  // anything under it, as if the scene had been written without it; false when there was no such object.
  static bool DropObject(nlohmann::json& scene, const std::string& path);

 private:
  std::filesystem::path dir_;
};

}  // namespace cakery::testing
