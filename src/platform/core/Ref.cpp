/*
 * Logs the use of an empty reference under a readable type name, falling back to the mangled one.
 */
#include "platform/core/Ref.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/core/Log.h"

namespace cakery::detail {

void WarnMissingTarget(const char* mangledType) {
  int status = 0;
  char* readable = abi::__cxa_demangle(mangledType, nullptr, nullptr, &status);
  std::string name = status == 0 && readable ? readable : mangledType;
  // The demangled buffer is malloc'd and ours to free, after the name is copied; freeing null does
  // nothing.
  std::free(readable);
  Log::Warning("a reference to a " + name + " was used after its target was destroyed (or never set)");
}

}  // namespace cakery::detail
