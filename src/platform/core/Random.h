#pragma once
// The one seeded random generator of an engine. Same seed, same game.

#include <cstdint>

namespace rb {

class RandomGenerator {
 public:
  explicit RandomGenerator(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint64_t NextU64();
  // Uniform integer in [minInclusive, maxExclusive); min when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  // Uniform float in [min, max].
  float Range(float min, float max);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  uint64_t state_[4];
};

// Static access to the running engine's generator.
class Random {
 public:
  static int Range(int minInclusive, int maxExclusive);
  static float Range(float min, float max);
  static float value();
  static RandomGenerator& generator();
};

}  // namespace rb
