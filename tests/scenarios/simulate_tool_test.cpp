// rummy-tool simulate run as a subprocess: whole games of the real table, one JSON object.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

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
          "simulate --seed 18446744073709551616", "simulate --games 1.5", "simulate --level 3",
          "simulate --player-level 1"}) {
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

// The expert at the table and in the player's seat: sound games at every table size, and in
// the player's seat it wins more two-seat games against the strong opponent than the bots'
// rules do.
TEST(SimulateTool, ExpertsPlaySoundGames) {
    for (const char* args : {"--players 2 --level 2", "--players 3 --level 2", "--players 4 --level 2",
                             "--players 3 --level 1 --player-level 2"}) {
        const auto r = testsupport::runTool(std::string("simulate --games 8 --seed 11 ") + args);
        ASSERT_EQ(r.status, 0) << r.out;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["faults"], 0) << args;
        EXPECT_EQ(j["unfinished"], 0) << args;
    }
    auto playerWins = [](const char* pilot) {
        const auto r = testsupport::runTool(
            std::string("simulate --games 60 --players 2 --seed 3 --level 1 --player-level ") + pilot);
        EXPECT_EQ(r.status, 0) << r.out;
        return nlohmann::json::parse(r.out)["declarationsBySeat"]["2"].get<int>();
    };
    EXPECT_GT(playerWins("2"), playerWins("0"));
}

// Two-seat games that never ended: an opponent and the player passed one card back and forth,
// each taking it, finding no place for it and throwing it back (387 and 1150 the same card,
// 5948 and 19416 the two packs' copies of it). The opponent now leaves its own throw.
TEST(SimulateTool, GamesThatPassedOneCardForEverNowEnd) {
    for (const char* seed : {"387", "1150", "5948", "19416"}) {
        const auto r =
            testsupport::runTool(std::string("simulate --games 1 --players 2 --seed ") + seed);
        ASSERT_EQ(r.status, 0) << r.out;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["unfinished"], 0) << seed;
        EXPECT_LT(j["maxTurns"].get<int>(), 100) << seed;
        EXPECT_EQ(j["faults"], 0) << seed;
    }
}

// --each writes one line per game: its seed, turns, winner and every turn's moves.
TEST(SimulateTool, EachGameOnALineOfItsOwn) {
    const std::string file = std::string(std::getenv("TMPDIR")) + "/each.txt";
    const auto r = testsupport::runTool("simulate --games 3 --players 3 --seed 7 --each " + file);
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(lines[k].rfind("seed " + std::to_string(7 + k) + " turns ", 0), 0u) << lines[k];
        EXPECT_NE(lines[k].find(" | "), std::string::npos) << lines[k];
    }
}
