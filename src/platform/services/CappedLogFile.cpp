/*
 * Appends text to a file, flushing each time, and moves the file to a ".1" name before a write
 * would pass the cap. The size is counted in size_ instead of asked from the file system, so
 * opening, appending and rotating must each keep it in step.
 */
#include "platform/services/CappedLogFile.h"

#include <system_error>

namespace cakery {

bool CappedLogFile::Open(const std::filesystem::path& path, std::uintmax_t capBytes) {
  Close();
  file_.open(path, std::ios::out | std::ios::app | std::ios::binary);
  if (!file_.is_open()) {
    file_.clear();
    return false;
  }
  path_ = path;
  cap_ = capBytes;
  std::error_code ec;
  std::uintmax_t existing = std::filesystem::file_size(path, ec);
  size_ = ec ? 0 : existing;
  return true;
}

void CappedLogFile::Close() {
  file_.close();
  file_.clear();
  path_.clear();
  size_ = 0;
}

void CappedLogFile::Append(std::string_view text) {
  if (!file_.is_open()) return;
  // At cap 100 and size 90, 10 bytes fit and 11 rotate. An empty file takes even a text longer
  // than the cap.
  if (size_ > 0 && size_ + text.size() > cap_) Rotate();
  // Rotate may fail to reopen the file; the text is then dropped.
  if (!file_.is_open()) return;
  file_.write(text.data(), static_cast<std::streamsize>(text.size()));
  file_.flush();
  size_ += text.size();
}

std::filesystem::path CappedLogFile::RotatedPath(const std::filesystem::path& path) {
  std::filesystem::path rotated = path;
  rotated += ".1";
  return rotated;
}

void CappedLogFile::Rotate() {
  std::filesystem::path path = path_;
  std::uintmax_t cap = cap_;
  file_.close();
  file_.clear();
  std::error_code ec;
  // Replaces an earlier ".1" file.
  std::filesystem::rename(path, RotatedPath(path), ec);
  // Should the move fail, the file starts over rather than grow past its cap.
  file_.open(path, std::ios::out | std::ios::binary | (ec ? std::ios::trunc : std::ios::app));
  path_ = path;
  cap_ = cap;
  size_ = 0;
}

}  // namespace cakery
