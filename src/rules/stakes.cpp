/*
 * Computes stakes from plain integers and keeps no state. The purse checks multiply in 64 bits, so
 * they hold for any int stake.
 */
#include "rules/stakes.h"

#include <algorithm>

namespace rummy {

int StakeRules::step(int current) {
    if (current < 100) return 1;
    if (current <= 500) return 2;
    if (current <= 900) return 4;
    if (current <= 4000) return 20;
    if (current <= 9000) return 40;
    if (current <= 90000) return 200;
    return 1;
}

// Raising 100 by one step wants 102, which needs a purse of 8160; with only 5000 the stake becomes
// 5000 / 80 = 62.
int StakeRules::change(int current, int count, std::int64_t purse) {
    // 64-bit throughout: a large count or a large purse must not wrap a 32-bit stake.
    const std::int64_t wanted =
        static_cast<std::int64_t>(current) + static_cast<std::int64_t>(count) * step(current);
    std::int64_t stake;
    if (purse < wanted * kPlayFactor)
        stake = purse / kPlayFactor;
    else
        stake = wanted == 60 ? 50 : wanted;
    // The floor comes after the purse cut, so even an empty purse yields kMinStake; canPlay must
    // still be asked.
    if (stake <= kMinStake) stake = kMinStake;
    return static_cast<int>(std::min<std::int64_t>(stake, kMaxStake));
}

int StakeRules::loaded(int saved) {
    if (saved <= 0) return kMinStake;
    return std::min(saved, kMaxStake);
}

bool StakeRules::canPlay(int stake, std::int64_t purse) {
    return purse >= static_cast<std::int64_t>(stake) * kPlayFactor;
}

std::int64_t StakeRules::fixedMinCoins(int stake) {
    return static_cast<std::int64_t>(stake) * kFixedFactor;
}

std::string StakeRules::text(int stake) {
    return std::to_string(stake) + "* pt";
}

}  // namespace rummy
