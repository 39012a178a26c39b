// Input scripts as --input reads them: every text either parses or is an InputScriptError.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    (void)cakery::InputScript::ParseText(text, "fuzz.input");
  } catch (const cakery::InputScriptError&) {
  }
  return 0;
}
