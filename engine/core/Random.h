#pragma once
#include <cstdint>

namespace engine {

/// The seeded random source of the world; a headless run with a seed is reproducible.
class Random {
  public:
    static void Seed(uint64_t seed);
    /// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    /// Real in [minInclusive, maxInclusive].
    static float Range(float minInclusive, float maxInclusive);
    /// Real in [0, 1].
    static float value();
};

}  // namespace engine
