#pragma once

#include <filesystem>
#include <vector>

namespace cakery {

// The folders a run finds its files in: the assets folder, then the assets the build generates (sounds, the
// labels' font) beside it and in the game's data homes.
class AssetRoots {
 public:
  static std::vector<std::filesystem::path> Of(const std::filesystem::path& assetsDir);
  // The first root holding a regular file (or a file of the package) at relative, or empty.
  static std::filesystem::path Find(const std::vector<std::filesystem::path>& roots,
                                    const std::filesystem::path& relative);
  // The first root holding a folder at relative, or empty.
  static std::filesystem::path FindFolder(const std::vector<std::filesystem::path>& roots,
                                          const std::filesystem::path& relative);
  // Where the game's data may sit for a program in programDir, in the order looked at: beside it (a build tree),
  // then <prefix>/share/cakery for a program in <prefix>/bin (an install).
  static std::vector<std::filesystem::path> Homes(const std::filesystem::path& programDir);
};

}  // namespace cakery
