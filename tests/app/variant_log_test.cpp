// A variant table's hand in the game log: its table, match, standing and drops (version 2),
// read back as written; version 1 logs of the points game still read, without those lines.
#include <gtest/gtest.h>

#include "app/game_log.h"

using namespace rummy;

namespace {
// Seat 2 ends on 0 points and seat 1 on 12, so at stake 5 the chips are 12 × 5 = 60, taken from
// one and given to the other.
const char* const kPointsV1 =
    "rummy-game-log 1\nseed 1 players 2 stake 5 level 0 human 2\njoker 7H\ndeck 5D 2C\n"
    "waste 9S\nmove 1 2 S 4C\ndeclare 1 2\npoints 12 0\nchips -60 60\nend\n";
}

TEST(VariantLog, AVariantHandReadsBackAsWritten) {
    GameLog g;
    g.seed = 9;
    g.players = 3;
    g.stake = 10;
    g.humanSeat = 3;
    g.variant = "pool101";
    g.match = 1799043252;
    g.standing = "match 1 pool101 3 3 0 0 25 60 10";
    g.joker = "7H";
    g.moves = {{1, 1, 'S', "4C"}, {2, 2, 'W', "9D"}};
    // A turn that ends in a drop, with '-' for the pile. The next test feeds a version 1 log a
    // human line ending in "drop" and expects it refused as a bad turn.
    GameLogHumanTurn drop;
    drop.turn = 1;
    drop.pile = '-';
    drop.dropped = true;
    g.human = {drop};
    g.drops = {{0, 3, false}, {2, 1, true}};
    g.declareTurn = 2;
    g.declarer = 2;
    g.points = {40, 0, 20};
    // These add up to 155, not to zero like the -60 and 60 of the points log, and must still read
    // back.
    g.chips = {65, 60, 30};
    const std::string text = gameLogText(g);
    // Searching backwards from position 0 can match only at the very start, so this checks the
    // header line.
    EXPECT_EQ(text.rfind("rummy-game-log 2\n", 0), 0u);
    std::string error;
    const auto back = parseGameLog(text, error);
    ASSERT_TRUE(back) << error << "\n" << text;
    EXPECT_EQ(*back, g);
    EXPECT_EQ(gameLogDifference(g, *back), "");
    // Only one flag of the second drop changes, so the difference reported must come from the
    // drops.
    GameLog other = g;
    other.drops[1].middle = false;
    EXPECT_EQ(gameLogDifference(g, other), "the drops differ");
}

TEST(VariantLog, VersionOneLogsStillReadAndKeepTheirOwnLines) {
    std::string error;
    const auto v1 = parseGameLog(kPointsV1, error);
    ASSERT_TRUE(v1) << error;
    EXPECT_TRUE(v1->variant.empty());
    EXPECT_EQ(v1->points, (std::vector<int>{12, 0}));
    // Written again it is a version 2 log of the same game.
    const auto again = parseGameLog(gameLogText(*v1), error);
    // Stops here on a failed parse, since the next line dereferences the result.
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *v1);
    // The refused logs share this head, with two players, and the tail, so each case differs only
    // in its version and the lines between them.
    const std::string head = "seed 1 players 2 stake 5 level 0 human 2\n";
    const std::string tail = "points 12 0\nchips -60 60\nend\n";
    for (const auto& [text, fault] : std::vector<std::pair<std::string, std::string>>{
             {"rummy-game-log 1\n" + head + "variant pool101\n" + tail, "version 1"},
             {"rummy-game-log 1\n" + head + "human 1 - 0 0 drop\n" + tail, "a bad turn"},
             {"rummy-game-log 2\n" + head + "variant pool301\n" + tail, "a bad variant"},
             {"rummy-game-log 2\n" + head +
                  "variant pool101\nstanding match 1 pool101 1 3 0 0 0 0 0\n" + tail,
              "a bad standing"},
             {"rummy-game-log 2\n" + head + "drop 0 1 first\n" + tail, "a bad drop"},
             {"rummy-game-log 2\n" + head + "variant deals2\ndrop 0 3 first\n" + tail,
              "a bad drop"},
             {"rummy-game-log 3\n" + head + tail, "not a game log"},
         }) {
        EXPECT_FALSE(parseGameLog(text, error)) << text;
        EXPECT_NE(error.find(fault), std::string::npos) << error;
    }
}
