#include "engine/random.h"

namespace eng {
namespace {
// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
struct State {
    uint64_t s[4];
    uint64_t seed = 0;
};
State g;

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

struct Init {
    Init() { Random::seed(0x5eed); }
} g_init;
}  // namespace

void Random::seed(uint64_t s) {
    g.seed = s;
    uint64_t x = s;
    for (auto& w : g.s) w = splitmix(x);
}

uint64_t Random::currentSeed() { return g.seed; }

uint64_t Random::next64() {
    uint64_t* s = g.s;
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next64();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float Random::value() {
    // 24 random bits over [0, 2^24] inclusive of both ends.
    return static_cast<float>(next64() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float Random::range(float lo, float hi) { return lo + (hi - lo) * value(); }

}  // namespace eng
