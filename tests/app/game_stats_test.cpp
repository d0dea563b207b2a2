// The player's figures from a folder of game logs: which files count, newest first, the tallies
// per table size and stake, the lost games' points, and the store's totals beside them.
#include "app/game_stats.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../support/temp_dir.h"
#include "engine/log.h"

using namespace rummy;

namespace {

// Builds a log with points and chips in seat order. The player is in the last seat, so the last
// figure of each list is theirs. Declarer 0 means nobody declared, and the declare turn is then 0
// too.
GameLog game(int players, int stake, int declarer, std::vector<int> points,
             std::vector<std::int64_t> chips, std::int64_t date = 0, std::int64_t purse = 0) {
    GameLog g;
    g.date = date;
    g.purseAfter = purse;
    // Worked back from the result: purse 10840 after winning 840 gives 10000 before. With a purse
    // given, chips must not be empty; purse 0 leaves both fields 0.
    g.purseBefore = purse ? purse - chips.back() : 0;
    g.seed = 7;
    g.players = players;
    g.stake = stake;
    g.humanSeat = players;  // the player sits last
    g.declarer = declarer;
    g.declareTurn = declarer ? 20 : 0;
    g.points = std::move(points);
    g.chips = std::move(chips);
    return g;
}

// Binary mode writes the line ends just as given. The temporary stream closes at the end of the
// statement, so the file is complete before anything reads it.
void write(const testsupport::TempDir& dir, const std::string& name, const std::string& text) {
    std::ofstream(dir.file(name), std::ios::binary) << text;
}

// A log as the game wrote it before it recorded the date and the purse.
constexpr const char* kOldLog =
    "rummy-game-log 1\n"
    "seed 3 players 2 stake 10 level 0 human 2\n"
    "joker 7H\n"
    "deck 5D 2C\n"
    "waste 9S\n"
    "move 1 2 S 4C\n"
    "move 2 1 W 9S\n"
    "declare 2 1\n"
    "points 0 45\n"
    "chips 450 -450\n"
    "end\n";

}  // namespace

// Files 1, 2, 3 and 5 are good logs; 4, 7, 8 and 9 have a log's name but cannot be used, each for
// a different reason.
TEST(GameStats, TheRecordsOfAFolderNewestFirstSkippingWhatIsNoLog) {
    testsupport::TempDir dir;
    write(dir, "game-000001.log", kOldLog);
    write(dir, "game-000002.log",
          gameLogText(game(3, 20, 3, {30, 12, 0}, {-600, -240, 840}, 1798000000, 10840)));
    write(dir, "game-000003.log",
          gameLogText(game(4, 10, 2, {5, 0, 9, 80}, {-50, 1390, -90, -800}, 1798003600, 10040)));
    std::string cut = gameLogText(game(2, 10, 1, {0, 20}, {200, -200}));
    write(dir, "game-000004.log", cut.substr(0, cut.size() - 4));  // the end line lost
    write(dir, "game-000005.log",
          gameLogText(game(2, 50, 1, {0, 12}, {600, -600}, 1798090000, 9440)));
    write(dir, "game-000007.log", "<html>not ours</html>\n");
    write(dir, "game-000008.log", gameLogText(game(2, 10, 1, {}, {})));  // no figures per seat
    // A folder with a log's name has to be counted as skipped, not opened as a game or left to
    // stop the reading.
    std::filesystem::create_directory(dir.file("game-000009.log"));
    // Not logs at all: passed over without a word.
    write(dir, "game-000006.log.tmp", kOldLog);
    write(dir, "notes.txt", "hello");

    // Must be in place before the read, as the skip messages are counted from it below.
    eng::Log::Capture capture;
    int skipped = -1;
    const auto records = readGameRecords(dir.path(), &skipped);
    ASSERT_EQ(records.size(), 4u);
    // The .tmp file and notes.txt are not in this count: only names that look like a log can be
    // skipped.
    EXPECT_EQ(skipped, 4);
    for (const char* name :
         {"game-000004.log", "game-000007.log", "game-000008.log", "game-000009.log"})
        EXPECT_EQ(capture.count(std::string("Game log ") + name + " skipped"), 1) << name;
    EXPECT_EQ(capture.count("tmp"), 0);
    EXPECT_EQ(capture.count("notes"), 0);

    std::vector<long> numbers;
    for (const auto& r : records) numbers.push_back(r.number);
    // The number comes from the file name. From here on records[3] is game 1, the old log, and
    // records[2] is game 2.
    EXPECT_EQ(numbers, (std::vector<long>{5, 3, 2, 1}));
    const GameRecord& old = records[3];
    EXPECT_EQ(old.file, dir.file("game-000001.log"));
    EXPECT_EQ(old.seats, 2);
    EXPECT_EQ(old.stake, 10);
    EXPECT_FALSE(old.won);
    EXPECT_EQ(old.points, 45);
    EXPECT_EQ(old.chips, -450);
    EXPECT_EQ(old.date, 0);  // unknown, not 1970
    EXPECT_FALSE(old.knowsPurse);
    EXPECT_TRUE(records[2].won);
    EXPECT_EQ(records[2].chips, 840);
    EXPECT_EQ(records[2].date, 1798000000);
    EXPECT_TRUE(records[2].knowsPurse);

    // The store counts 40 games, 12 won; the logs hold the last four of them.
    const GameStats s = gameStats(records, 40, 12);
    EXPECT_EQ(s.storePlayed, 40);
    EXPECT_EQ(s.storeWon, 12);
    // 40 games in the store less the 4 read from logs.
    EXPECT_EQ(s.unrecorded(), 36);
    EXPECT_EQ(s.recorded.played, 4);
    EXPECT_EQ(s.recorded.won, 1);
    EXPECT_EQ(s.recorded.winPercent(), 25);
    struct Row {
        int key, played, won;
    };
    // Games 1 and 5 had two seats, game 2 had three and game 3 had four; only game 2 was won.
    for (const Row& r : {Row{2, 2, 0}, Row{3, 1, 1}, Row{4, 1, 0}}) {
        EXPECT_EQ(s.bySeats.at(r.key).played, r.played) << r.key << " seats";
        EXPECT_EQ(s.bySeats.at(r.key).won, r.won) << r.key << " seats";
    }
    ASSERT_EQ(s.byStake.size(), 3u);
    // Here the key is the stake: games 1 and 3 were played for 10, game 2 for 20 and game 5 for
    // 50.
    for (const Row& r : {Row{10, 2, 0}, Row{20, 1, 1}, Row{50, 1, 0}}) {
        EXPECT_EQ(s.byStake.at(r.key).played, r.played) << "stake " << r.key;
        EXPECT_EQ(s.byStake.at(r.key).won, r.won) << "stake " << r.key;
    }
    EXPECT_EQ(s.lost, 3);
    // The player's own points in the three lost games, 1, 3 and 5; the game won with 0 points must
    // not pull the average down.
    EXPECT_DOUBLE_EQ(s.averageLostPoints, (45 + 80 + 12) / 3.0);
    // Each bucket is ten points wide: 12 falls in bucket 1, 45 in bucket 4 and 80 in bucket 8, the
    // last.
    EXPECT_EQ(s.lostPoints, (std::array<int, kLostPointBuckets>{0, 1, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(s.chipsTotal, -450 + 840 - 800 - 600);
    // Oldest first, and only the games that recorded it.
    EXPECT_EQ(s.purse, (std::vector<std::int64_t>{10840, 10040, 9440}));
}

TEST(GameStats, NoFolderNoLogsAndAStoreThatCountsFewerGames) {
    testsupport::TempDir dir;
    int skipped = -1;
    EXPECT_TRUE(readGameRecords(dir.file("missing"), &skipped).empty());
    // The count starts at -1, so this shows that it is written even when there is no folder to
    // read.
    EXPECT_EQ(skipped, 0);

    const GameStats none = gameStats({}, 5, 2);
    EXPECT_EQ(none.recorded.played, 0);
    // With no games both the rate and the average would divide by zero; they have to come out as
    // 0.
    EXPECT_EQ(none.recorded.winPercent(), 0);
    EXPECT_EQ(none.averageLostPoints, 0);
    EXPECT_EQ(none.unrecorded(), 5);
    EXPECT_EQ(none.bySeats.size(), 3u);  // every table size, to show as empty rows
    EXPECT_TRUE(none.byStake.empty());

    // Logs of games the store never counted (simulated ones): nothing is "older".
    GameRecord r;
    r.seats = 2;
    r.stake = 10;
    r.won = true;
    // 1 - 3 would be -2; the count of unrecorded games stops at 0.
    EXPECT_EQ(gameStats({r, r, r}, 1, 1).unrecorded(), 0);
}

TEST(GameStats, TheLostPointsBucketsAndTheWayAmountsRead) {
    struct Bucket {
        int points, bucket;
    };
    // Both sides of a bucket's edge (9 and 10, 79 and 80), a large loss that stays in the last
    // bucket, and a negative figure that goes to the first.
    for (const Bucket& b : {Bucket{0, 0}, Bucket{9, 0}, Bucket{10, 1}, Bucket{45, 4}, Bucket{79, 7},
                            Bucket{80, 8}, Bucket{400, 8}, Bucket{-3, 0}})
        EXPECT_EQ(lostPointsBucket(b.points), b.bucket) << b.points;

    struct Amount {
        std::int64_t n;
        const char *grouped, *signedText;
    };
    // Indian grouping: the last three digits together, then pairs, so 123456 reads 1,23,456. The
    // grouped form has a plain hyphen for a minus, the signed form U+2212, and zero gets no sign.
    // INT64_MIN is here because its positive value does not fit in 64 bits, so simply negating it
    // would overflow.
    for (const Amount& a :
         {Amount{0, "0", "0"}, Amount{999, "999", "+999"}, Amount{1000, "1,000", "+1,000"},
          Amount{-450, "-450", "\u2212450"}, Amount{123456, "1,23,456", "+1,23,456"},
          Amount{-12345678, "-1,23,45,678", "\u22121,23,45,678"},
          Amount{INT64_MIN, "-92,23,37,20,36,85,47,75,808", "\u221292,23,37,20,36,85,47,75,808"}}) {
        EXPECT_EQ(groupedNumber(a.n), a.grouped) << a.n;
        EXPECT_EQ(signedNumber(a.n), a.signedText) << a.n;
    }
}

// A variant table's hands count by their table, not by a stake, and a pool or deals hand's chips
// (the match's standing) are no coins of the player's.
TEST(GameStats, VariantHandsCountByTheirTable) {
    GameLog pool = game(3, 10, 3, {40, 0, 20}, {65, 60, 30}, 1798000000, 9500);
    pool.variant = "pool101";
    pool.standing = "match 1 pool101 3 3 0 0 25 60 10";
    GameLog drop = game(2, 10, 2, {20, 0}, {-200, 200}, 1798000100, 9700);
    drop.variant = "points-drop";
    GameLog points = game(2, 10, 2, {0, 12}, {120, -120}, 1798000200, 9580);
    std::vector<GameRecord> records;
    for (const GameLog* g : {&points, &drop, &pool}) records.push_back(*gameRecord(*g));
    EXPECT_EQ(records[2].chips, 0);
    EXPECT_EQ(records[1].chips, 200);
    const GameStats s = gameStats(records, 3, 1);
    EXPECT_EQ(s.byStake.at(10).played, 1);
    EXPECT_EQ(s.byVariant.at("pool101").played, 1);
    EXPECT_EQ(s.byVariant.at("points-drop").won, 1);
    EXPECT_EQ(s.recorded.played, 3);
    EXPECT_EQ(s.chipsTotal, 200 - 120);
}
