#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/core/AssetPackage.h"
#include "platform/core/BoundedFile.h"

namespace cakery::testing {

// An app package held in memory, for files the file system does not have, as a phone's package holds the game's
// assets; installed for one test's life.
class MemoryPackage : public AssetPackage {
 public:
  explicit MemoryPackage(std::map<std::string, std::string> files) : files_(std::move(files)) {}
  bool Has(const std::filesystem::path& file) const override { return files_.count(file.string()) > 0; }
  std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes) const override {
    auto it = files_.find(file.string());
    if (it == files_.end()) return std::nullopt;
    if (it->second.size() > maxBytes)
      throw BoundedFileError(BoundedFileError::Reason::TooLarge, file.string() + ": larger than the cap");
    return it->second;
  }

  // Installs the package until the returned guard goes.
  static std::shared_ptr<void> InstallFor(std::map<std::string, std::string> files) {
    AssetPackage::Install(std::make_unique<MemoryPackage>(std::move(files)));
    return std::shared_ptr<void>(nullptr, [](void*) { AssetPackage::Install(nullptr); });
  }

 private:
  std::map<std::string, std::string> files_;
};

}  // namespace cakery::testing
