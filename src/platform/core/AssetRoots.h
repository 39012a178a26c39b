#pragma once

#include <filesystem>
#include <vector>

namespace cakery {

// The folders a run finds its files in: the assets folder, then the assets the build generates (sounds, the
// labels' font) beside it and beside the program.
class AssetRoots {
 public:
  static std::vector<std::filesystem::path> Of(const std::filesystem::path& assetsDir);
  // The first root holding a regular file at relative, or empty.
  static std::filesystem::path Find(const std::vector<std::filesystem::path>& roots,
                                    const std::filesystem::path& relative);
};

}  // namespace cakery
