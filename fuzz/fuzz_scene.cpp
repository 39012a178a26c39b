// Scene files (with their prefabs) as the loader reads them: every input either loads or is a SceneError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/scene/ClassRegistry.h"
#include "platform/scene/EngineClasses.h"
#include "platform/scene/SceneError.h"
#include "platform/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    cakery::RegisterEngineClasses(cakery::ClassRegistry::Global());
    return true;
  }();
  (void)registered;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)cakery::SceneLoader().LoadText(text, "fuzz.json");
  } catch (const cakery::SceneError&) {
  }
  return 0;
}
