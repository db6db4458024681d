/*
 * Expands one seed into the generator's four state words and maps its raw 64-bit draws onto
 * integer and float ranges. The static Random calls share the current engine's generator, so an
 * added or dropped draw shifts the results that follow.
 */
#include "platform/core/Random.h"

#include "platform/core/Engine.h"

namespace rb {

namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must lie in 1 to 63, since shifting by 64 is undefined.
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void RandomGenerator::Seed(uint64_t seed) {
  for (auto& s : state_) s = SplitMix(seed);
}

// xoshiro256**: small, fast and the same on every platform.
uint64_t RandomGenerator::NextU64() {
  uint64_t result = Rotl(state_[1] * 5, 7) * 9;
  uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = Rotl(state_[3], 45);
  return result;
}

int RandomGenerator::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // Widened before subtracting, as the span can exceed an int. With a span of 10, draws from
  // 18446744073709551610 up are redrawn, which leaves a whole multiple of 10.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
  // Rejection sampling keeps every value equally likely.
  uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = NextU64();
  while (r >= limit);
  return static_cast<int>(minInclusive + static_cast<int64_t>(r % span));
}

float RandomGenerator::Range(float min, float max) {
  // The top 53 bits fit a double exactly, and dividing by 2^53 - 1 lets unit reach 1, so max is
  // included.
  double unit = static_cast<double>(NextU64() >> 11) / static_cast<double>((1ull << 53) - 1);
  return static_cast<float>(min + (max - min) * unit);
}

int Random::Range(int minInclusive, int maxExclusive) { return generator().Range(minInclusive, maxExclusive); }
float Random::Range(float min, float max) { return generator().Range(min, max); }
float Random::value() { return generator().Value(); }
RandomGenerator& Random::generator() { return Engine::Current().random(); }

}  // namespace rb
