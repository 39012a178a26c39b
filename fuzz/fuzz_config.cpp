// config/game.json as start-up reads it: JSON with comments, then every section the ad services take from it.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "platform/core/JsonText.h"
#include "platform/services/AdSdkConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    nlohmann::json config = cakery::JsonText::Parse(text, cakery::JsonText::Comments::Allowed);
    if (config.is_object()) (void)cakery::AdSdkConfig::FromJson(config);
  } catch (const cakery::JsonTextError&) {
  } catch (const std::invalid_argument&) {
  }
  return 0;
}
