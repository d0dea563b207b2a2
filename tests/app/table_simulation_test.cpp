// Games on the table model alone against the same seeds played by the whole scene: the same
// finish, winner, turns, points, chips and every turn's seat, pile and discard. The scene is
// the slow side, so a few seeds at each table here; `rummy-tool simulate --compare --games
// 1000` runs the long check.
#include <gtest/gtest.h>

#include "app/simulation.h"
#include "app/table_simulation.h"
#include "engine/log.h"
#include "engine/prefs.h"

using namespace rummy;

TEST(TableSimulation, PlaysTheSameGamesAsTheScene) {
    struct Table {
        int players, level, stake;
        long long purse;
    };
    // Stakes either side of the one where a bot throws a drawn joker straight back, and a
    // purse small enough for a loss to be capped.
    for (const Table t : {Table{2, 0, 10, 10000}, Table{2, 1, 50, 10000}, Table{3, 0, 50, 10000},
                          Table{3, 1, 10, 600}, Table{4, 0, 10, 600}, Table{4, 1, 10, 10000}}) {
        SimulationOptions o;
        o.games = 60;
        o.players = t.players;
        o.level = t.level;
        o.stake = t.stake;
        o.purse = t.purse;
        o.seed = 500 + 17 * static_cast<std::uint64_t>(t.players);
        const SimulationComparison c = compareWithScene(o);
        SCOPED_TRACE(std::to_string(t.players) + " seats, level " + std::to_string(t.level));
        EXPECT_EQ(c.games, 60);
        EXPECT_EQ(c.differing, 0);
        for (const std::string& line : c.lines) ADD_FAILURE() << line;
    }
    eng::Prefs::useInMemory();
}

TEST(TableSimulation, ModelGamesKeepTheRulesAndSettleToZero) {
    for (int players = 2; players <= 4; ++players) {
        SimulationOptions o;
        o.games = 300;
        o.players = players;
        o.seed = 77;
        o.check = true;
        const SimulationSummary s = simulate(o);
        SCOPED_TRACE(std::to_string(players) + " seats");
        EXPECT_EQ(s.faults, 0);
        for (const std::string& f : s.faultLines) ADD_FAILURE() << f;
        EXPECT_EQ(s.games, 300);
        EXPECT_GE(s.declared, 290);
        // The same seed gives the same game again.
        const bool log = eng::Log::enabled();
        eng::Log::setEnabled(false);
        const GameResult a = playTableGame(o, 91), b = playTableGame(o, 91);
        EXPECT_EQ(a.points, b.points);
        eng::Log::setEnabled(log);
        EXPECT_EQ(a.log.moves, b.log.moves);
        EXPECT_FALSE(a.log.moves.empty());
    }
}

TEST(TableSimulation, OptionsOnlyTheSceneShowsPlayTheScene) {
    SimulationOptions o;
    EXPECT_FALSE(needsScene(o));
    o.level = 2;
    EXPECT_TRUE(needsScene(o));
    o.level = 0;
    o.playerLevel = 2;
    EXPECT_TRUE(needsScene(o));
    o.playerLevel = 0;
    o.logDir = "logs";
    EXPECT_TRUE(needsScene(o));
    o.logDir.clear();
    o.stopAtTurn = 0;
    EXPECT_TRUE(needsScene(o));
}

// Three blocks of games on four threads: the same games, reported in the same order, and the
// same totals as on one.
TEST(TableSimulation, FourThreadsGiveTheOneThreadTotals) {
    for (int players : {2, 4}) {
        SimulationOptions o;
        o.games = 2100;
        o.players = players;
        o.level = players == 4 ? 1 : 0;
        o.seed = 3;
        o.check = true;
        auto run = [&o](int jobs, std::vector<std::string>& lines) {
            SimulationOptions j = o;
            j.jobs = jobs;
            j.eachGame = [&lines](const GameResult& r) {
                std::string line = std::to_string(r.log.seed) + " " + std::to_string(r.turns) +
                                   " " + std::to_string(r.winner) + " |";
                for (int p : r.points) line += " " + std::to_string(p);
                for (std::int64_t c : r.chips) line += " " + std::to_string(c);
                lines.push_back(std::move(line));
            };
            return simulate(j);
        };
        std::vector<std::string> one, four;
        const SimulationSummary a = run(1, one), b = run(4, four);
        SCOPED_TRACE(std::to_string(players) + " seats");
        EXPECT_EQ(one, four);
        EXPECT_EQ(b.games, 2100);
        EXPECT_EQ(a.declared, b.declared);
        EXPECT_EQ(a.declarationsBySeat, b.declarationsBySeat);
        EXPECT_EQ(a.meanTurns, b.meanTurns);
        EXPECT_EQ(a.meanLoserPoints, b.meanLoserPoints);
        EXPECT_EQ(a.purseChange, b.purseChange);
        EXPECT_EQ(b.faults, 0);
    }
}
