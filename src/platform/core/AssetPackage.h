#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace cakery {

// The files shipped inside the game's package, which the file system does not show (a phone's app package, a
// browser's preloaded files). The platform layer installs the one it has, before the game starts; BoundedFile
// asks it only for paths the file system does not have.
class AssetPackage {
 public:
  virtual ~AssetPackage() = default;
  // Whether the package holds the file.
  virtual bool Has(const std::filesystem::path& file) const = 0;
  // The whole file, or nothing when the package has no such file; a file past maxBytes throws BoundedFileError.
  virtual std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes) const = 0;

  // nullptr takes the installed package away.
  static void Install(std::unique_ptr<AssetPackage> package);
  static const AssetPackage* Installed();
};

}  // namespace cakery
