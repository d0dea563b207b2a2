// Many seeded games of the real table played by the autopilot, checking after every turn that no
// card is lost or duplicated (stock + hands + waste + turned joker = 108) and every hand holds 13
// cards, and at the end that the chips sum to zero and the purse moved by the player's chips
// (never below 0). Runs in CI, also under the sanitizers.
#include <gtest/gtest.h>

#include "app/simulation.h"
#include "engine/prefs.h"

using namespace rummy;

TEST(Soak, SeededGamesKeepEveryCardAndSettleToZero) {
    int games = 0, finished = 0;
    for (int players = 2; players <= 4; ++players) {
        SimulationOptions o;
        o.games = 70;
        o.players = players;
        o.stake = players == 3 ? 50 : 10;
        o.seed = 1000 * static_cast<std::uint64_t>(players);
        o.check = true;
        o.scene = true;  // the checks of the screen against the model
        // A small purse, so some games would take it below zero.
        o.purse = players == 4 ? 600 : 10000;
        const SimulationSummary s = simulate(o);
        SCOPED_TRACE(std::to_string(players) + " seats");
        EXPECT_EQ(s.faults, 0);
        for (const std::string& f : s.faultLines) ADD_FAILURE() << f;
        games += s.games;
        finished += s.games - s.unfinished;
    }
    EXPECT_GE(games, 200);
    // A game past the turn cap is stopped; nearly all end with a declaration.
    EXPECT_GE(finished, games * 95 / 100);
    eng::Prefs::useInMemory();
}

// The player declares on the first turn, before either opponent has played: the wild sixes the
// joker made after the deal count nothing in seat 1's shown hand (it paid for them at their face).
TEST(Soak, AnOpponentThatNeverPlayedCountsTheJokerTurnedAfterItsDeal) {
    eng::Prefs::useInMemory();
    SimulationOptions o;
    o.players = 3;
    o.seed = 77;
    o.check = true;
    const GameResult r = simulateGame(o, 138);
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.turns, 1);
    EXPECT_EQ(r.winner, 3);
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_EQ(r.points[0], 50);
    for (const std::string& f : r.faults) ADD_FAILURE() << f;
    eng::Prefs::useInMemory();
}
