#include "engine/random.h"

namespace eng {
namespace {

uint64_t splitmix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}
uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

constexpr int kStreams = static_cast<int>(Random::Stream::Count);
// Mixed into the seed per stream. The deal's is 0, so a seed deals as it always has.
constexpr uint64_t kSalt[kStreams] = {0, 0x6f7b5c1d2e3a4958ULL, 0x3c2d1e0f9a8b7c6dULL,
                                      0x1f2e3d4c5b6a7988ULL, 0x5a4b3c2d1e0f6978ULL};
// Streams a list of states held before the expert's stream was added.
constexpr int kOlderStreams = 4;

struct Streams {
    uint64_t seed = 0;
    RandomStream s[kStreams];
    void seedAll(uint64_t v) {
        seed = v;
        for (int i = 0; i < kStreams; ++i) s[i].seed(v ^ kSalt[i]);
    }
    Streams() { seedAll(0x5eed); }
};
// One set a thread: games played on several threads at once each draw from their own, seeded
// from their own game's seed, so a game plays the same on any thread.
Streams& streams() {
    thread_local Streams g;
    return g;
}

}  // namespace

void RandomStream::seed(uint64_t s) {
    uint64_t x = s;
    // splitmix is one-to-one and x moves on each time, so the four words differ and cannot all be
    // zero, a state the generator could not leave.
    for (auto& w : s_) w = splitmix(x);
}

uint64_t RandomStream::next64() {
    uint64_t* s = s_;
    const uint64_t result = rotl(s[1] * 5, 7) * 9;
    // Saved now because s[1] changes before t is used.
    const uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 45);
    return result;
}

int RandomStream::range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened first, since hi - lo can overflow an int. For range(-3, 4) the span is 7, and a draw
    // with r % 7 = 5 gives 2.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps the draw exactly uniform.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = next64();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float RandomStream::value() {
    // 24 random bits over [0, 2^24] inclusive of both ends.
    return static_cast<float>(next64() % ((1u << 24) + 1)) / static_cast<float>(1u << 24);
}

float RandomStream::range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

std::array<uint64_t, 4> RandomStream::state() const {
    return {s_[0], s_[1], s_[2], s_[3]};
}

void RandomStream::setState(const std::array<uint64_t, 4>& s) {
    for (int i = 0; i < 4; ++i) s_[i] = s[i];
}

std::vector<uint64_t> Random::states() {
    std::vector<uint64_t> out;
    for (const RandomStream& r : streams().s)
        for (uint64_t w : r.state()) out.push_back(w);
    return out;
}

bool Random::setStates(const std::vector<uint64_t>& words) {
    if (words.size() != 4 * kStreams && words.size() != 4 * kOlderStreams) return false;
    const int n = static_cast<int>(words.size() / 4);
    for (int i = 0; i < n; ++i)
        streams().s[i].setState(
            {words[4 * i], words[4 * i + 1], words[4 * i + 2], words[4 * i + 3]});
    return true;
}

void Random::seed(uint64_t s) {
    streams().seedAll(s);
}

uint64_t Random::currentSeed() {
    return streams().seed;
}

RandomStream& Random::stream(Stream id) {
    return streams().s[static_cast<int>(id)];
}

}  // namespace eng
