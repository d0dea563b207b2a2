#pragma once
// Coin amounts of the economy. The preference facade's `Constants` (src/store) derives from
// EconomyConstants, so `Constants::INIT_CHIPS` and `Constants::AD_REWARD` name these values.
#include <cstdint>

namespace rummy {

struct EconomyConstants {
    // Purse given on the very first launch.
    static constexpr std::int64_t INIT_CHIPS = 10000;
    // Coins for each completed reward video.
    static constexpr std::int64_t AD_REWARD = 500;
};

}  // namespace rummy
