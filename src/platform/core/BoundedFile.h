#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace cakery {

// A data file that cannot be read as one: missing, not a regular file (a pipe, a device, a folder) or too large.
class BoundedFileError : public std::runtime_error {
 public:
  enum class Reason { Missing, NotRegular, TooLarge, Unreadable };
  BoundedFileError(Reason reason, const std::string& message) : std::runtime_error(message), reason_(reason) {}
  Reason reason() const { return reason_; }

 private:
  Reason reason_;
};

// Reads the game's data files whole: only regular files, and only up to a size, so a pipe cannot stall start-up
// and /dev/zero cannot fill memory. A path the file system does not have is read from the installed AssetPackage
// (the files inside a phone's app package), held to the same size.
class BoundedFile {
 public:
  // Scenes, prefabs, the configuration and input scripts are all far below this.
  static constexpr std::size_t kDataFileBytes = 16u << 20;

  // The message names the file.
  static std::string Read(const std::filesystem::path& file, std::size_t maxBytes = kDataFileBytes);
  // A regular file on the file system, or, where the file system has nothing at the path, a file of the package.
  static bool Exists(const std::filesystem::path& file);
};

}  // namespace cakery
