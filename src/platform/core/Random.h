#pragma once

#include <cstdint>
#include <random>

namespace cakery {

// The one seeded source of randomness, so a seeded run repeats frame for frame.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : engine_(seed) {}
  void Seed(uint64_t seed) { engine_.seed(seed); }
  // A float in [min, max].
  float Range(float min, float max);
  // An int in [min, max): max itself is never returned (an empty range gives min).
  int Range(int min, int max);
  // A float in [0, 1].
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace cakery
