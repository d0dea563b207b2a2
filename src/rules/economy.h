#pragma once
// Coin amounts of the economy, for the rules. The preference facade (src/store, below the
// rules) names the same amounts as `Constants::INIT_CHIPS` and `Constants::AD_REWARD`.
#include <cstdint>

namespace rummy {

struct EconomyConstants {
    // Purse given on the very first launch.
    static constexpr std::int64_t INIT_CHIPS = 10000;
    // Coins for each completed reward video.
    static constexpr std::int64_t AD_REWARD = 500;
};

}  // namespace rummy
