#include "platform/core/AssetRoots.h"

#include <algorithm>
#include <system_error>

#include "platform/core/BoundedFile.h"

// The install's data folder as seen from its program folder; the build sets it from the install directories.
#ifndef CAKERY_DATA_FROM_PROGRAM
#define CAKERY_DATA_FROM_PROGRAM "../share/cakery"
#endif

namespace cakery {

namespace {

std::filesystem::path ProgramDir() {
#ifdef __linux__
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return exe.parent_path();
#endif
  return {};
}

}  // namespace

std::vector<std::filesystem::path> AssetRoots::Of(const std::filesystem::path& assetsDir) {
  std::vector<std::filesystem::path> roots{assetsDir};
  auto add = [&](std::filesystem::path dir) {
    if (!dir.empty() && std::find(roots.begin(), roots.end(), dir) == roots.end()) roots.push_back(std::move(dir));
  };
  // The build writes them to <build>/assets-generated, beside <build>/assets and the program; an install keeps
  // them beside its assets too.
  if (assetsDir.has_parent_path()) add(assetsDir.parent_path() / "assets-generated");
  if (std::filesystem::path dir = ProgramDir(); !dir.empty()) {
    for (const auto& home : Homes(dir)) add(home / "assets-generated");
  }
  return roots;
}

std::vector<std::filesystem::path> AssetRoots::Homes(const std::filesystem::path& programDir) {
  return {programDir, (programDir / CAKERY_DATA_FROM_PROGRAM).lexically_normal()};
}

std::filesystem::path AssetRoots::Find(const std::vector<std::filesystem::path>& roots,
                                       const std::filesystem::path& relative) {
  for (const auto& root : roots) {
    std::filesystem::path candidate = root / relative;
    if (BoundedFile::Exists(candidate)) return candidate;
  }
  return {};
}

std::filesystem::path AssetRoots::FindFolder(const std::vector<std::filesystem::path>& roots,
                                             const std::filesystem::path& relative) {
  std::error_code ec;
  for (const auto& root : roots) {
    if (std::filesystem::is_directory(root / relative, ec)) return root / relative;
  }
  return {};
}

}  // namespace cakery
