// The stake rules of the table chooser and the play buttons, on plain values.
#include "rules/stakes.h"

#include <gtest/gtest.h>

#include <climits>

using rummy::StakeRules;

TEST(StakeRules, TheStepGrowsWithTheStakeAndFallsBackAbove90000) {
    const struct {
        int current, step;
    } cases[] = {{10, 1},    {99, 1},    {100, 2},   {500, 2},    {501, 4},    {900, 4},
                 {901, 20},  {4000, 20}, {4001, 40}, {9000, 40},  {9001, 200}, {90000, 200},
                 {90001, 1}, {-5, 1},    {0, 1},     {INT_MAX, 1}};
    for (const auto& c : cases) EXPECT_EQ(StakeRules::step(c.current), c.step) << c.current;
}

TEST(StakeRules, AChangeFollowsTheStepThePurseAndTheFloor) {
    constexpr std::int64_t kRich = 1'000'000'000;
    const struct {
        int current, count;
        std::int64_t purse;
        int stake;
        const char* why;
    } cases[] = {
        {10, 50, kRich, 50, "60 is turned into 50"},
        {50, 50, kRich, 100, "step 1 below 100"},
        {100, 50, kRich, 200, "step 2 from 100"},
        {200, -50, kRich, 100, "lowering by the step of the stake before the change"},
        {59, 1, kRich, 50, "one step up onto 60 also gives 50"},
        {61, -1, kRich, 50, "and one step down onto it"},
        {100, 50, 7000, 87, "the purse covers 87 × 80 but not 200 × 80"},
        {100, 1, 8160, 102, "exactly 80 times over is enough"},
        {100, 1, 8159, 101, "one coin short: what the purse covers"},
        {10, -1, kRich, 10, "never below 10"},
        {12, -5, kRich, 10, "a new value of 7 is raised to 10"},
        {20, -20, kRich, 10, "a new value of 0 is 10"},
        {10, 5, 0, 10, "an empty purse still leaves the floor"},
        {9000, 1, kRich, 9040, "step 40 up to 9000"},
        {9001, 1, kRich, 9201, "step 200 above it"},
        {90001, 1, kRich, 90002, "above 90000 the step is 1 again"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StakeRules::change(c.current, c.count, c.purse), c.stake)
            << c.current << " + " << c.count << " steps, purse " << c.purse << ": " << c.why;
}

TEST(StakeRules, ExtremeCountsAndPursesStayInRange) {
    const std::int64_t huge = std::numeric_limits<std::int64_t>::max() / 2;
    // A count that would wrap a 32-bit stake, with a purse that covers anything.
    EXPECT_EQ(StakeRules::change(9001, INT_MAX, huge), StakeRules::kMaxStake);
    EXPECT_EQ(StakeRules::change(9001, INT_MIN, huge), StakeRules::kMinStake);
    // A purse too large for a 32-bit stake is cut to the highest stake the check can take.
    EXPECT_EQ(StakeRules::change(10, INT_MAX, huge), StakeRules::kMaxStake);
    EXPECT_EQ(StakeRules::change(StakeRules::kMaxStake, 1, 100), StakeRules::kMinStake);
    // 80 times the highest stake still fits a 32-bit count.
    EXPECT_LE(static_cast<std::int64_t>(StakeRules::kMaxStake) * 80, INT_MAX);
    EXPECT_LE(static_cast<std::int64_t>(StakeRules::kMaxFixedStake) * 140, INT_MAX);
}

TEST(StakeRules, SavedStakesThePurseCheckAndTheText) {
    EXPECT_EQ(StakeRules::loaded(0), 10);  // never chosen
    EXPECT_EQ(StakeRules::loaded(200), 200);
    EXPECT_EQ(StakeRules::loaded(-40), 10);
    EXPECT_EQ(StakeRules::loaded(INT_MAX), StakeRules::kMaxStake);

    EXPECT_TRUE(StakeRules::canPlay(100, 8000));
    EXPECT_FALSE(StakeRules::canPlay(100, 7999));
    // A stake whose 80-fold would wrap a 32-bit product is not let through by the wrap.
    EXPECT_FALSE(StakeRules::canPlay(INT_MAX, 10000));
    EXPECT_TRUE(StakeRules::canPlay(INT_MAX, std::int64_t{INT_MAX} * 80));

    EXPECT_EQ(StakeRules::fixedMinCoins(500), 70000);
    EXPECT_EQ(StakeRules::text(250), "250* pt");
}
