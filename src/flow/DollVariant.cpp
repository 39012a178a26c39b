/*
 * Reads the doll's number from SplashObj::DollCake_Num, returning 0 to 3 unchanged and turning
 * others, such as 4, into pink.
 */
#include "flow/DollVariant.h"

#include <string>

#include "flow/SplashObj.h"
#include "platform/core/Log.h"

namespace cakery {

int DollVariant::Current(const char* askedBy) {
  const int variant = SplashObj::DollCake_Num;
  if (IsKnown(variant)) return variant;
  Log::Warning(std::string(askedBy) + ": unknown doll cake " + std::to_string(variant) + "; making the pink doll");
  return kPink;
}

}  // namespace cakery
