// Whole matches of every variant table simulated on the real scene, checked as they go: each
// ends with one winner within its hands, the drops count what the table says, and a pool or
// deals hand moves no coins.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/run_command.h"
#include "app/simulation.h"
#include "rules/variants.h"

// Runs the simulator two ways: in process, for each id of variantIds() at two to four seats, and
// as a command whose JSON report and exit status are read. The first test takes its bounds from
// the rules found under the same id, so they follow a change of the rules. The second looks at the
// report for each seat count and at command lines that must be refused.
TEST(VariantSimulation, EveryVariantPlaysWholeMatchesToOneWinner) {
    for (std::string_view id : rummy::variantIds()) {
        const rummy::VariantRules* rules = rummy::findVariant(id);
        ASSERT_TRUE(rules) << id;
        for (int seats = 2; seats <= 4; ++seats) {
            SCOPED_TRACE(std::string(id) + " at " + std::to_string(seats));
            rummy::SimulationOptions o;
            o.games = 4;
            o.players = seats;
            o.seed = 11;
            o.level = 1;
            o.check = true;
            const rummy::VariantSummary s = rummy::simulateVariant(o, *rules);
            EXPECT_EQ(s.matches, 4);
            EXPECT_EQ(s.unfinished, 0);
            EXPECT_EQ(s.faults, 0) << (s.faultLines.empty() ? "" : s.faultLines[0]);
            int wins = 0;
            for (int w : s.winsBySeat) wins += w;
            EXPECT_EQ(wins, 4);
            if (rules->isDeals()) EXPECT_GE(s.meanHands, rules->deals);
            // The mean is checked only once somebody has dropped; it must then lie between the
            // cost of a first drop and that of a middle drop.
            if (s.firstDrops + s.middleDrops > 0) {
                EXPECT_GE(s.meanDropPoints, rules->firstDrop);
                EXPECT_LE(s.meanDropPoints, rules->middleDrop);
            }
        }
    }
}

TEST(VariantSimulation, TheToolReportsEachSeatCountAndRefusesAnUnknownVariant) {
    const auto r = testsupport::runTool("simulate --variant pool201 --games 3 --seed 2");
    ASSERT_EQ(r.status, 0) << r.out;
    // With exceptions turned off, bad JSON gives a discarded value, so the next assertion can
    // print what the tool wrote.
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    for (const char* seats : {"2", "3", "4"}) {
        const auto& s = j["bySeats"][seats];
        EXPECT_EQ(s["matches"], 3) << seats;
        EXPECT_TRUE(s["winRates"].contains("player")) << seats;
        EXPECT_GT(s["meanHandsPerMatch"].get<double>(), 1.0) << seats;
        EXPECT_GT(s["meanTurnsPerHand"].get<double>(), 1.0) << seats;
    }
    EXPECT_EQ(j["faults"], 0);
    // An unknown id, --each beside --variant, and a missing value must each end with status 2.
    for (const char* bad : {"simulate --variant pool301", "simulate --variant deals2 --each /tmp/x",
                            "simulate --variant"})
        EXPECT_EQ(testsupport::runTool(bad).status, 2) << bad;
}
