#pragma once
// The one random generator of the game. Every uniform draw goes through it, so
// `--seed N` makes a whole run repeatable.
#include <cstdint>

namespace eng {

class Random {
public:
    static void seed(uint64_t s);
    static uint64_t currentSeed();
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    static int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    static float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    static float value();
    static uint64_t next64();
};

}  // namespace eng
