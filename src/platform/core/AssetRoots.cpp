#include "platform/core/AssetRoots.h"

#include <algorithm>
#include <system_error>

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
  // The build writes them to <build>/assets-generated, beside <build>/assets and the program.
  if (assetsDir.has_parent_path()) add(assetsDir.parent_path() / "assets-generated");
  if (std::filesystem::path dir = ProgramDir(); !dir.empty()) add(dir / "assets-generated");
  return roots;
}

std::filesystem::path AssetRoots::Find(const std::vector<std::filesystem::path>& roots,
                                       const std::filesystem::path& relative) {
  std::error_code ec;
  for (const auto& root : roots) {
    std::filesystem::path candidate = root / relative;
    if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

}  // namespace cakery
