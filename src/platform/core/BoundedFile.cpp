/*
 * Reads whole files under a size cap through a POSIX descriptor, and tells whether a path names a
 * readable kind of file. Read opens first, then checks type and size on the open descriptor, then
 * loops until end of file. Both methods turn to the installed AssetPackage only when the file
 * system has nothing at the path.
 */
#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "platform/core/AssetPackage.h"

namespace cakery {

namespace {
// Closes the descriptor on every way out of Read, exceptions included. Copying is barred because
// two owners would close the same number twice.
class OpenDataFile {
 public:
  // Non-blocking, so opening a pipe with no writer returns at once and is refused as not regular.
  explicit OpenDataFile(const std::filesystem::path& file)
      : fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~OpenDataFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenDataFile(const OpenDataFile&) = delete;
  OpenDataFile& operator=(const OpenDataFile&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};
}  // namespace

std::string BoundedFile::Read(const std::filesystem::path& file, std::size_t maxBytes) {
  using Reason = BoundedFileError::Reason;
  const std::string name = file.string();
  OpenDataFile in(file);
  if (in.fd() < 0) {
    // errno is taken at once, before another call can change it. Only ENOENT leads to the package;
    // a file that exists but cannot be opened is Unreadable.
    const bool missing = errno == ENOENT;
    if (const AssetPackage* package = AssetPackage::Installed(); missing && package) {
      if (std::optional<std::string> packed = package->Read(file, maxBytes)) return std::move(*packed);
    }
    throw BoundedFileError(missing ? Reason::Missing : Reason::Unreadable, name + ": cannot read the file");
  }
  struct stat info {};
  // Asks about the open descriptor, not the path, so the answer holds for the file being read even
  // if the path is replaced meanwhile.
  if (::fstat(in.fd(), &info) != 0 || !S_ISREG(info.st_mode))
    throw BoundedFileError(Reason::NotRegular, name + ": not a regular file");
  if (static_cast<std::size_t>(info.st_size) > maxBytes)
    throw BoundedFileError(Reason::TooLarge, name + ": larger than " + std::to_string(maxBytes) + " bytes");
  std::string text;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(in.fd(), buffer, sizeof buffer);
    // A signal interrupted the call before it read anything, so it is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw BoundedFileError(Reason::Unreadable, name + ": cannot read the file");
    if (got == 0) break;
    // A file that grows while it is read is held to the same cap.
    if (text.size() + static_cast<std::size_t>(got) > maxBytes)
      throw BoundedFileError(Reason::TooLarge, name + ": larger than " + std::to_string(maxBytes) + " bytes");
    text.append(buffer, static_cast<std::size_t>(got));
  }
  return text;
}

bool BoundedFile::Exists(const std::filesystem::path& file) {
  std::error_code ec;
  std::filesystem::file_status status = std::filesystem::status(file, ec);
  // A folder or pipe at the path answers false here, without asking the package.
  if (status.type() != std::filesystem::file_type::not_found) return std::filesystem::is_regular_file(status);
  const AssetPackage* package = AssetPackage::Installed();
  return package && package->Has(file);
}

}  // namespace cakery
