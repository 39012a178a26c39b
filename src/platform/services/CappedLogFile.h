#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace cakery {

// A log in the data folder that never grows past its cap: when the next line would pass it, the file moves to
// "<name>.1" (replacing the older one) and a fresh file starts, so at most twice the cap is ever on disk and the
// space the saves need stays free.
class CappedLogFile {
 public:
  static constexpr std::uintmax_t kDefaultCapBytes = 1u << 20;

  // Appends to the file (creating it); false when it cannot be opened.
  bool Open(const std::filesystem::path& path, std::uintmax_t capBytes = kDefaultCapBytes);
  void Close();
  bool IsOpen() const { return file_.is_open(); }
  // Writes text as it is (the caller ends its lines) and flushes.
  void Append(std::string_view text);

  static std::filesystem::path RotatedPath(const std::filesystem::path& path);

 private:
  void Rotate();

  std::ofstream file_;
  std::filesystem::path path_;
  std::uintmax_t cap_ = kDefaultCapBytes;
  std::uintmax_t size_ = 0;
};

}  // namespace cakery
