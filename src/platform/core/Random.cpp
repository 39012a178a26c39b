#include "platform/core/Random.h"

namespace cakery {

// Drawn from raw bits rather than std distributions, whose output differs between standard libraries.
float Random::Range(float min, float max) {
  double unit = static_cast<double>(engine_() >> 11) * (1.0 / 9007199254740991.0);
  return static_cast<float>(min + (max - min) * unit);
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(engine_() % span));
}

}  // namespace cakery
