#pragma once

#include "platform/core/AssetPackage.h"

namespace cakery {

// The package's files as SDL opens them (SDL_RWFromFile): on a phone, a relative path reads inside the app's
// package; on a computer it is the file system again, which BoundedFile has already looked at.
class SdlAssetPackage : public AssetPackage {
 public:
  bool Has(const std::filesystem::path& file) const override;
  std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes) const override;

  // Makes it the package every data read falls back to.
  static void Install();
};

}  // namespace cakery
