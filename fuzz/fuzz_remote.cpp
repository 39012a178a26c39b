// A fetched remote document and the "AdsSettings" text inside it, read as the game reads them after a fetch.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ads/AdsRemoteSettings.h"
#include "platform/core/Log.h"
#include "platform/services/RemoteDocument.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = [] {
    cakery::Log::SetEcho(false);
    return true;
  }();
  (void)quiet;
  std::string_view body(reinterpret_cast<const char*>(data), size);
  cakery::RemoteDocument document = cakery::RemoteDocument::Parse(body);
  for (const std::string& key : document.Keys()) {
    (void)document.GetBool(key);
    (void)document.GetNumber(key);
    (void)document.GetInteger(key);
  }
  std::string error;
  if (auto settings = document.GetText("AdsSettings")) (void)cakery::AdsRemoteSettings::FromJson(*settings, &error, true);
  // The same bytes as an "AdsSettings" text of their own, as the store hands it back at the next launch.
  (void)cakery::AdsRemoteSettings::FromJson(body, &error, true);
  return 0;
}
