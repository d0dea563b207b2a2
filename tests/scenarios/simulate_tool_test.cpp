// rummy-tool simulate run as a subprocess: whole games of the real table, one JSON object.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "../support/run_command.h"

TEST(SimulateTool, PrintsTheFiguresOfTheGamesItPlayed) {
    const auto r = testsupport::runTool("simulate --games 12 --players 3 --stake 20 --seed 5");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["games"], 12);
    EXPECT_EQ(j["faults"], 0) << r.out;
    const int declared = j["declared"], unfinished = j["unfinished"];
    EXPECT_EQ(declared + unfinished, 12);
    int bySeat = 0;
    for (int seat = 1; seat <= 3; ++seat)
        bySeat += j["declarationsBySeat"][std::to_string(seat)].get<int>();
    EXPECT_EQ(bySeat, declared);
    EXPECT_EQ(j["playerSeat"], 3);
    EXPECT_GT(j["meanTurns"].get<double>(), 0);
    EXPECT_GE(j["maxTurns"].get<double>(), j["meanTurns"].get<double>());
    EXPECT_GE(j["meanLoserPoints"].get<double>(), 0);
    EXPECT_LE(j["meanLoserPoints"].get<double>(), 80);
    EXPECT_TRUE(j["purseChange"].is_number_integer());
    EXPECT_GT(j["gamesPerSecond"].get<double>(), 0);

    // The same seed plays the same games.
    const auto again = testsupport::runTool("simulate --games 12 --players 3 --stake 20 --seed 5");
    auto k = nlohmann::json::parse(again.out);
    auto same = j;
    same.erase("gamesPerSecond");
    k.erase("gamesPerSecond");
    EXPECT_EQ(same, k);
}

TEST(SimulateTool, RefusesBadOptions) {
    // Numbers past 32 bits are refused, not wrapped into range (4294967297 is 2^32 + 1).
    for (const char* args :
         {"simulate --players 5", "simulate --games 0", "simulate --stake 0", "simulate --seed",
          "simulate --turbo", "simulate --games 4294967297 --players 4294967298",
          "simulate --stake 4294967306", "simulate --games -1",
          "simulate --seed 18446744073709551616", "simulate --games 1.5", "simulate --level 2"}) {
        const auto r = testsupport::runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}

// The stronger opponents keep their jokers: sound games, and the player's seat, on the same
// rules as before, wins fewer of them.
TEST(SimulateTool, StrongOpponentsPlaySoundGamesAndWinMore) {
    auto wins = [](const char* level) {
        const auto r = testsupport::runTool(
            std::string("simulate --games 60 --players 2 --seed 3 --level ") + level);
        EXPECT_EQ(r.status, 0) << r.out;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["faults"], 0);
        return j["declarationsBySeat"]["1"].get<int>();
    };
    EXPECT_GT(wins("1"), wins("0"));
}
