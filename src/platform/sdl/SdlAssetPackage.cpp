/*
 * Opens files through SDL's RWops and reads them whole into memory under a byte cap. Has and Read
 * share one owning handle, which closes the file on each way out, a throw included.
 */
#include "platform/sdl/SdlAssetPackage.h"

#include <SDL2/SDL.h>

#include "platform/core/BoundedFile.h"

namespace cakery {

namespace {
class OpenPackageFile {
 public:
  explicit OpenPackageFile(const std::filesystem::path& file) : rw_(SDL_RWFromFile(file.string().c_str(), "rb")) {}
  ~OpenPackageFile() {
    if (rw_) SDL_RWclose(rw_);
  }
  OpenPackageFile(const OpenPackageFile&) = delete;
  OpenPackageFile& operator=(const OpenPackageFile&) = delete;
  SDL_RWops* get() const { return rw_; }

 private:
  SDL_RWops* rw_;
};

BoundedFileError PackageFileTooLarge(const std::filesystem::path& file, std::size_t maxBytes) {
  return BoundedFileError(BoundedFileError::Reason::TooLarge,
                          file.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
}
}  // namespace

bool SdlAssetPackage::Has(const std::filesystem::path& file) const { return OpenPackageFile(file).get() != nullptr; }

std::optional<std::string> SdlAssetPackage::Read(const std::filesystem::path& file, std::size_t maxBytes) const {
  OpenPackageFile in(file);
  if (!in.get()) return std::nullopt;
  const Sint64 size = SDL_RWsize(in.get());
  // A size SDL does not know comes back negative, so the sign is tested first: cast straight away,
  // -1 would look like an enormous file.
  if (size >= 0 && static_cast<std::size_t>(size) > maxBytes) throw PackageFileTooLarge(file, maxBytes);
  std::string bytes;
  char buffer[65536];
  // The size may be unknown or wrong: the bytes read are held to the cap as well.
  while (std::size_t got = SDL_RWread(in.get(), buffer, 1, sizeof buffer)) {
    // With a cap of 100000, a first block of 65536 passes; a second full one would make 131072, so
    // it throws before being appended.
    if (bytes.size() + got > maxBytes) throw PackageFileTooLarge(file, maxBytes);
    bytes.append(buffer, got);
  }
  return bytes;
}

void SdlAssetPackage::Install() { AssetPackage::Install(std::make_unique<SdlAssetPackage>()); }

}  // namespace cakery
