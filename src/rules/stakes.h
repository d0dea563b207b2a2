#pragma once
// The stake rules of the table chooser and the play buttons, on plain values: the step a stake
// moves by, one raise or lower against the purse, the purse a table needs. The chooser's screen,
// the menu's play buttons and `rummy-tool stake` all go through these.
#include <cstdint>
#include <limits>
#include <string>

namespace rummy {

struct StakeRules {
    static constexpr int kMinStake = 10;
    // A chooser stake needs this many times itself in the purse; a fixed table needs kFixedFactor.
    static constexpr int kPlayFactor = 80;
    static constexpr int kFixedFactor = 140;
    // The highest stake whose 80-fold still fits a 32-bit count, so the purse check never
    // overflows.
    static constexpr int kMaxStake = std::numeric_limits<std::int32_t>::max() / kPlayFactor;
    // The highest fixed-table stake whose 140-fold fits a 32-bit count.
    static constexpr int kMaxFixedStake = std::numeric_limits<std::int32_t>::max() / kFixedFactor;

    // The step a stake moves by, from the stake before the change:
    // below 100: 1; 100-500: 2; 501-900: 4; 901-4000: 20; 4001-9000: 40; 9001-90000: 200;
    // above 90000: 1.
    static int step(int current);

    // One press of a raise (count > 0) or lower (count < 0) control: current + count × step,
    // cut to what the purse covers 80 times over (purse / 80), 60 turned into 50, never below 10
    // nor above kMaxStake.
    static int change(int current, int count, std::int64_t purse);

    // A saved stake as the chooser starts with it: 0 (never chosen) or less is 10; a value too
    // large for the purse check is kMaxStake.
    static int loaded(int saved);

    // Whether the purse covers a chooser stake: purse >= stake × 80.
    static bool canPlay(int stake, std::int64_t purse);
    // The purse a fixed table needs: stake × 140.
    static std::int64_t fixedMinCoins(int stake);

    // "250* pt".
    static std::string text(int stake);
};

}  // namespace rummy
