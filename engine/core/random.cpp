/*
 * Produces repeatable pseudo-random numbers: the seed is expanded into four state words, and each
 * integer or float draw is derived from next(), which advances them.
 */
#include "core/random.h"

namespace eng {
namespace {
uint64_t splitmix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Random::Random(uint64_t s) { seed(s); }

void Random::seed(uint64_t s) {
  // splitmix advances s by reference, so the four words differ and cannot all be zero, a state the
  // generator would never leave.
  for (auto& v : s_) v = splitmix(s);
}

uint64_t Random::next() {
  const uint64_t result = rotl(s_[1] * 5, 7) * 9;
  const uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

int Random::range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widening first avoids int overflow. For range(-2, 4) the span is 6, and a remainder of 5 gives
  // 3.
  const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
  // Rejection sampling keeps the draw exactly uniform.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t v;
  do v = next();
  while (v >= limit);
  return int(int64_t(min) + int64_t(v % span));
}

float Random::value() { return float(next() >> 40) / float((1ull << 24) - 1); }

float Random::range(float min, float max) { return min + (max - min) * value(); }

}  // namespace eng
