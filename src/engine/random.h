#pragma once
// Seeded random streams. Each part of the game draws from a stream of its own, all seeded from
// one `--seed N`, so a new draw in one place (a menu's wheel) never shifts another (the deal):
//
//   Random::deal()      the shuffle of the packs
//   Random::bots()      the computer opponents' choices
//   Random::menus()     quest draws, the wheel, the loading bar
//   Random::cosmetic()  avatars and other looks
//   Random::expert()    the expert opponents' samples of the cards they cannot see
//
// Tests and tools that want numbers of their own make a RandomStream of their own. Each thread
// has streams of its own (seeded 0x5eed until it seeds them).
#include <array>
#include <cstdint>
#include <vector>

namespace eng {

// xoshiro256** seeded through splitmix64: small, fast and the same on every platform.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed = 0x5eed) { this->seed(seed); }
    void seed(uint64_t s);
    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float value();
    uint64_t next64();
    // Its state, to put it back later exactly where it was (a replayed game).
    std::array<uint64_t, 4> state() const;
    void setState(const std::array<uint64_t, 4>& s);

  private:
    uint64_t s_[4];
};

class Random {
  public:
    enum class Stream { Deal, Bots, Menus, Cosmetic, Expert, Count };

    // Seeds every stream from `s`, each differently.
    static void seed(uint64_t s);
    static uint64_t currentSeed();
    // Every stream's state, four words each in Stream order; setStates takes back such a list,
    // or one from before the expert's stream (that stream then stays as it is), and refuses
    // (false, nothing changed) one of another length.
    static std::vector<uint64_t> states();
    static bool setStates(const std::vector<uint64_t>& words);

    static RandomStream& stream(Stream id);
    static RandomStream& deal() { return stream(Stream::Deal); }
    static RandomStream& bots() { return stream(Stream::Bots); }
    static RandomStream& menus() { return stream(Stream::Menus); }
    static RandomStream& cosmetic() { return stream(Stream::Cosmetic); }
    static RandomStream& expert() { return stream(Stream::Expert); }
};

}  // namespace eng
