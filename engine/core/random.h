#pragma once
#include <cstdint>

namespace eng {

// Small, fast, seedable generator (splitmix64 seeding, xoshiro256** core).
class Random {
 public:
  explicit Random(uint64_t seed = 0x9E3779B97F4A7C15ull);
  void seed(uint64_t seed);
  uint64_t next();
  // Uniform integer in [min, max); returns min when max <= min.
  int range(int min, int maxExclusive);
  // Uniform float in [min, max].
  float range(float min, float max);
  // Uniform float in [0, 1].
  float value();

 private:
  uint64_t s_[4];
};

}  // namespace eng
