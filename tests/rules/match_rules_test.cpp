#include "rules/match_rules.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "engine/log.h"
#include "engine/random.h"

using namespace rummy;

TEST(MatchRules, SettlementMovesEveryLossToTheWinner) {
    eng::Log::Capture log;
    // Four players, stake 10, the human (seat 4) wins over 12, 80 and 0.
    const int four[] = {12, 80, 0, 0};
    EXPECT_EQ(calculateChips(four, 4, 10), (std::vector<std::int64_t>{-120, -800, 0, 920}));
    EXPECT_EQ(log.lines().back(), "Player 4 Gets 920 Coins");
    // Three players, stake 50, seat 1 wins; seat 2 has 80, the human 37. The winner takes the
    // whole 4000 + 1850, so the chips of a game always sum to zero.
    const int three[] = {0, 80, 37};
    EXPECT_EQ(calculateChips(three, 1, 50), (std::vector<std::int64_t>{5850, -4000, -1850}));
    // 80 points at the largest stake, three losers: past 32 bits, still exact.
    const std::int64_t most = 80LL * INT_MAX;
    // The winner's own entry is ignored: seat 1 holds 12 in this array, yet gets exactly 80 ×
    // 2147483647 = 171798691760 from seat 2.
    EXPECT_EQ(calculateChips(four, 1, INT_MAX), (std::vector<std::int64_t>{most, -most, 0, 0}));
    const int threeLosers[] = {0, 80, 80, 80};
    EXPECT_EQ(calculateChips(threeLosers, 1, INT_MAX),
              (std::vector<std::int64_t>{3 * most, -most, -most, -most}));
}

// With rateUs at 0 the prompt shows after games 7 and 700 but not 8, and not without internet.
// With rateUs at 1, game 14 stays quiet, while game 100 shows it and resets rateUs to 0.
TEST(MatchRules, StakeAchievementsAndRateUs) {
    EXPECT_STREQ(stakeAchievementId(40000), "Grand_Salami");
    EXPECT_STREQ(stakeAchievementId(30000), "The_Hustler ");
    EXPECT_STREQ(stakeAchievementId(750), "");
    struct Case {
        int played, rateUs;
        bool internet, show;
        int after;
    } cases[] = {{7, 0, true, true, 0},   {14, 1, true, false, 1}, {100, 1, true, true, 0},
                 {700, 0, true, true, 0}, {7, 0, false, false, 0}, {8, 0, true, false, 0}};
    for (auto& c : cases) {
        auto d = rateUsAfterGame(c.played, c.rateUs, c.internet);
        EXPECT_EQ(d.show, c.show) << c.played;
        EXPECT_EQ(d.rateUs, c.after) << c.played;
    }
}

TEST(MatchRules, OpponentNamesAndAvatars) {
    EXPECT_EQ(opponentNames().size(), 41u);
    EXPECT_EQ(opponentNames().front(), "Emma");
    EXPECT_EQ(opponentNames().back(), "Angelina");
    eng::Random::seed(3);
    auto a = shuffledAvatars(16);
    EXPECT_EQ(std::set<int>(a.begin(), a.end()).size(), 12u);
    EXPECT_EQ(*std::min_element(a.begin(), a.end()), 4);
    // The same seed must repeat the same order, so the shuffle has to draw its randomness from
    // eng::Random.
    eng::Random::seed(3);
    EXPECT_EQ(shuffledAvatars(16), a);
}
