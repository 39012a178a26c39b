/*
 * Holds the one installed package in a function-local static; Install destroys the previous one,
 * so pointers from Installed end there.
 */
#include "platform/core/AssetPackage.h"

namespace cakery {

namespace {
std::unique_ptr<AssetPackage>& InstalledPackage() {
  static std::unique_ptr<AssetPackage> package;
  return package;
}
}  // namespace

void AssetPackage::Install(std::unique_ptr<AssetPackage> package) { InstalledPackage() = std::move(package); }

const AssetPackage* AssetPackage::Installed() { return InstalledPackage().get(); }

}  // namespace cakery
