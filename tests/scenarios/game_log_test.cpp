// Game logs: recorded by headless games, kept to the newest few, replayed by rummy-tool.
#include "app/game_log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "engine/prefs.h"

namespace fs = std::filesystem;

namespace {

// Empties and recreates a folder with a fixed name under the system's temp directory. Logs left by
// an earlier run would upset the tests that count files or expect numbering to begin at
// game-000001.log, and each test needs its own name because the folder is wiped on entry.
fs::path freshDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("game_log_test_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// Binary mode keeps the bytes exact for the comparisons below. A file that cannot be opened reads
// as an empty string, with no error of its own.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Replaces the whole file; the temporary stream closes within the statement, so a tool started
// next reads the full text.
void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

// Checks each log twice: its fields against the options given to simulate, then its points and
// chips against a replay done by a separate rummy-tool process.
TEST(GameLog, RecordedGamesReplayToTheSamePointsAndChips) {
    const fs::path dir = freshDir("record");
    const auto r = testsupport::runTool(
        "simulate --games 3 --players 3 --stake 20 --seed 9 "
        "--log-dir " +
        dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(dir)) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 3u);
    for (const fs::path& log : logs) {
        std::string error;
        const auto g = rummy::parseGameLog(readAll(log), error);
        ASSERT_TRUE(g) << log << ": " << error;
        EXPECT_EQ(g->players, 3);
        EXPECT_EQ(g->stake, 20);
        // Two packs with their jokers make 108 cards. The 3 * 13 dealt cards are not part of
        // `deck`, so with a joker and one waste card the deck must hold 108 - 39 - 1 - 1 = 67.
        EXPECT_EQ(g->deck.size() + g->waste.size() + (g->joker.empty() ? 0 : 1) + 3 * 13, 108u);
        EXPECT_FALSE(g->moves.empty());
        EXPECT_GT(g->date, 0);
        EXPECT_EQ(g->purseBefore, 10000);
        // `humanSeat` counts from 1, hence the - 1 into `chips`. The purse stops at zero: 10000
        // with chips of -400 gives 9600, while -10500 would give 0 and not -500.
        EXPECT_EQ(g->purseAfter,
                  std::max<std::int64_t>(0, g->purseBefore + g->chips.at(g->humanSeat - 1)));
        const auto replay = testsupport::runTool("replay " + log.string());
        ASSERT_EQ(replay.status, 0) << replay.out;
        const auto j = nlohmann::json::parse(replay.out);
        EXPECT_TRUE(j["same"].get<bool>());
        EXPECT_EQ(j["chips"], nlohmann::json(g->chips));
        EXPECT_EQ(j["points"], nlohmann::json(g->points));
    }
}

// A log whose result or turns were changed no longer matches its replay: status 1, saying where.
TEST(GameLog, AReplayThatEndsOtherwiseFails) {
    const fs::path dir = freshDir("tampered");
    ASSERT_EQ(
        testsupport::runTool("simulate --games 1 --players 2 --seed 4 --log-dir " + dir.string())
            .status,
        0);
    // The first log saved into an empty folder gets number 1, which is why the folder has to start
    // clean.
    const fs::path log = dir / "game-000001.log";
    std::string error;
    const auto original = rummy::parseGameLog(readAll(log), error);
    ASSERT_TRUE(original) << error;

    // `change` is a plain function pointer, so the lambdas in the table cannot capture anything.
    struct Case {
        const char* what;
        void (*change)(rummy::GameLog&);
        const char* expected;
    };
    // The first two cases alter the recorded result, the last two what the replay works from. The
    // discard case picks 3C when the card is already 2C and 2C otherwise, so the card is sure to
    // change.
    const Case cases[] = {
        {"chips", [](rummy::GameLog& g) { g.chips[0] += 1; }, "the chips differ"},
        {"points", [](rummy::GameLog& g) { g.points[1] += 1; }, "the points differ"},
        {"discard",
         [](rummy::GameLog& g) { g.moves[0].discard = g.moves[0].discard == "2C" ? "3C" : "2C"; },
         "turn 1 differs"},
        {"seed", [](rummy::GameLog& g) { g.seed += 1; }, "the deal differs"},
    };
    for (const Case& c : cases) {
        // Starts from the original again, so each case carries just its own change.
        rummy::GameLog g = *original;
        c.change(g);
        // Writing through `gameLogText` keeps the log well formed, so the replay runs and ends
        // with status 1 instead of the 2 given for a file it cannot read.
        writeAll(log, rummy::gameLogText(g));
        const auto r = testsupport::runTool("replay " + log.string());
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.what << "\n" << r.out;
    }
}

// A log written when an opponent still took back the card it had just thrown (the game of seed
// 12827 at a table of two, turn 16): its replay parts there, and the check says why in one line.
TEST(GameLog, AnOldLogOfACardPassedBackAndForthPartsAndSaysWhy) {
    const auto r =
        testsupport::runTool("replay " RUMMY_TEST_DIR "/golden/looping_game_seed12827.log");
    EXPECT_EQ(r.status, 1) << r.out;
    const size_t at = r.out.find("the replay differs: turn 16 differs (recorded seat 1 W 3S");
    ASSERT_NE(at, std::string::npos) << r.out;
    const std::string line = r.out.substr(at, r.out.find('\n', at) - at);
    EXPECT_NE(line.find("no longer takes back the card it has just thrown"), std::string::npos)
        << line;
}

// Damaged or foreign files: one line, status 2, the file left as it was.
TEST(GameLog, DamagedOrForeignFilesAreRefused) {
    const fs::path dir = freshDir("damaged");
    ASSERT_EQ(
        testsupport::runTool("simulate --games 1 --players 4 --seed 2 --log-dir " + dir.string())
            .status,
        0);
    const std::string good = readAll(dir / "game-000001.log");
    // Each entry spoils one thing in a log that is otherwise good. The replacements work on copies
    // and rely on the text's layout: "players 4" is 9 characters long, and "deck " is 5, so offset
    // 5 is the first card's name.
    const std::string bad[] = {
        good.substr(0, good.size() / 2),                                  // cut mid-game
        good.substr(0, good.size() - 4),                                  // cut before its end line
        "",                                                               // empty
        "\x89PNG\r\n\x1a\n garbage",                                      // foreign
        "{\"coins\": 10}\n",                                              // another saved file
        good + "move 999 1 S 2C\n",                                       // past the end
        std::string(good).replace(good.find("players"), 9, "players 7"),  // bad table
        std::string(good).replace(good.find("deck") + 5, 2, "ZZ"),        // unknown card
    };
    int k = 0;
    for (const std::string& text : bad) {
        // `k` goes up while the name is built, so failure messages show one more than the file's
        // number: bad0.log is reported as 1.
        const fs::path f = dir / ("bad" + std::to_string(k++) + ".log");
        writeAll(f, text);
        const auto r = testsupport::runTool("replay " + f.string());
        EXPECT_EQ(r.status, 2) << k << "\n" << r.out;
        // A single newline in the output means the refusal took exactly one line.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << k << "\n" << r.out;
        EXPECT_EQ(readAll(f), text);
    }
    EXPECT_EQ(testsupport::runTool("replay " + (dir / "missing.log").string()).status, 2);
}

// Saves five logs with a limit of three. The numbers keep rising while old files go, so 3, 4 and 5
// remain; game-000005.log holds seed 4, the value `g` still has after the loop.
TEST(GameLog, KeepsOnlyTheNewestLogs) {
    const fs::path dir = freshDir("keep");
    rummy::GameLog g;
    g.seed = 1;
    g.players = 2;
    g.stake = 10;
    g.humanSeat = 2;
    g.points = {0, 10};
    g.chips = {100, -100};
    for (int i = 0; i < 5; ++i) {
        g.seed = static_cast<std::uint64_t>(i);
        // A successful save returns a non-empty value.
        EXPECT_FALSE(rummy::saveGameLog(dir.string(), g, 3).empty());
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    // Directory iteration has no defined order, so the names are sorted before comparing.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"game-000003.log", "game-000004.log", "game-000005.log"}));
    std::string error;
    const auto newest = rummy::parseGameLog(readAll(dir / "game-000005.log"), error);
    ASSERT_TRUE(newest) << error;
    EXPECT_EQ(*newest, g);
}

// The next number follows the largest of the game's own names: other names in the folder are
// neither counted nor removed, and when the numbers run out the kept logs move down to 1, 2, ...
// in their order, so the newest is still the highest and the oldest still go first.
TEST(GameLog, NumbersFollowTheLargestOwnNameAndMoveDownWhenTheyRunOut) {
    rummy::GameLog g;
    g.players = 2;
    g.stake = 10;
    g.humanSeat = 2;
    g.points = {0, 10};
    g.chips = {100, -100};
    const auto names = [](const fs::path& dir) {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir))
            out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto seedOf = [](const fs::path& file) {
        std::string error;
        const auto log = rummy::parseGameLog(readAll(file), error);
        return log ? static_cast<long>(log->seed) : -1;
    };

    g.seed = 100;
    const fs::path strays = freshDir("strays");
    for (const char* n :
         {"game-copy01.log", "game-000000.log", "game-12345.log", "game-0000100.log", "notes.txt"})
        writeAll(strays / n, "not a log\n");
    writeAll(strays / "game-000007.log", rummy::gameLogText(g));
    for (const char* next : {"game-000008.log", "game-000009.log", "game-000010.log"}) {
        g.seed += 1;
        EXPECT_EQ(fs::path(rummy::saveGameLog(strays.string(), g, 3)).filename(), next);
    }
    EXPECT_EQ(names(strays),
              (std::vector<std::string>{"game-000000.log", "game-000008.log", "game-000009.log",
                                        "game-000010.log", "game-0000100.log", "game-12345.log",
                                        "game-copy01.log", "notes.txt"}));
    EXPECT_EQ(seedOf(strays / "game-000010.log"), 103);

    // The last numbers taken: 999997 to 999999, oldest first.
    const fs::path full = freshDir("full");
    for (int i = 0; i < 3; ++i) {
        g.seed = static_cast<std::uint64_t>(i);
        writeAll(full / ("game-99999" + std::to_string(7 + i) + ".log"), rummy::gameLogText(g));
    }
    g.seed = 3;
    EXPECT_EQ(fs::path(rummy::saveGameLog(full.string(), g, 3)).filename(), "game-000004.log");
    EXPECT_EQ(names(full),
              (std::vector<std::string>{"game-000002.log", "game-000003.log", "game-000004.log"}));
    for (int n = 2; n <= 4; ++n)
        EXPECT_EQ(seedOf(full / ("game-00000" + std::to_string(n) + ".log")), n - 1) << n;
    g.seed = 4;
    EXPECT_EQ(fs::path(rummy::saveGameLog(full.string(), g, 3)).filename(), "game-000005.log");
    EXPECT_EQ(rummy::gameLogNumber("game-000005.log"), 5);
    for (const char* n : {"game-000000.log", "game-copy01.log", "game-00001.log", "game-000001.lo",
                          "Game-000001.log"})
        EXPECT_EQ(rummy::gameLogNumber(n), 0) << n;
}

// The player's lines, the date, the purse and the streams read back as written; a log from
// before them still reads; a damaged one of them is refused with its line.
TEST(GameLog, ThePlayersTurnsDatePurseAndStreamsReadBack) {
    // Builds a log with the optional lines filled in, checks the written text, reads it back, then
    // tries an older text without those lines and a set of damaged ones.
    rummy::GameLog g;
    g.seed = 5;
    g.players = 2;
    g.stake = 10;
    g.humanSeat = 2;
    g.date = 1798012345;
    g.purseBefore = 12000;
    g.purseAfter = 11550;
    g.streams.assign(16, 0);
    // Sixteen different values, so a swapped or lost stream shows. They are too large for a signed
    // 64-bit integer, which makes the round trip cover the full unsigned range.
    for (size_t i = 0; i < g.streams.size(); ++i) g.streams[i] = 0xfeedfacecafebeefULL - i;
    g.joker = "7H";
    g.deck = {"2C", "3D"};
    g.waste = {"9S"};
    // Seat 2 is the human seat and moves on turns 1 and 3, matching the two entries in `human`
    // below. The last move has no discard because that turn ends in the declaration.
    g.moves = {{1, 2, 'S', "9H"}, {2, 1, 'W', "4C"}, {3, 2, 'W', ""}};
    rummy::GameLogHumanTurn first;
    first.turn = 1;
    first.pile = 'S';
    first.drawMs = 2400;
    first.endMs = 6100;
    first.discard = "9H";
    first.groups = {{"2C", "3C", "4C"}, {"5D", "5H", "5S*"}, {"JK"}, {"9H"}};
    rummy::GameLogHumanTurn last = first;
    last.turn = 3;
    last.pile = 'W';
    last.declared = true;
    last.discard.clear();
    g.human = {first, last};
    g.declareTurn = 3;
    g.declarer = 2;
    g.show = rummy::GameLogHumanTurn{};
    g.show->endMs = 900;
    g.show->declared = true;
    g.show->groups = {{"10S", "JS", "QS"}};
    g.points = {40, 0};
    g.chips = {-400, 400};
    const std::string text = rummy::gameLogText(g);
    EXPECT_NE(text.find("\ndate 1798012345\npurse 12000 11550\nstreams "), std::string::npos)
        << text;
    // The player's line follows the move of the same turn. After the discard come the groups,
    // separated by spaces, with commas between the cards inside a group.
    EXPECT_NE(text.find("move 1 2 S 9H\nhuman 1 S 2400 6100 discard 9H 2C,3C,4C 5D,5H,5S* JK 9H\n"
                        "move 2 1 W 4C\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("declare 3 2\nshow 900 10S,JS,QS\n"), std::string::npos) << text;
    std::string error;
    const auto back = rummy::parseGameLog(text, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, g);

    // As logs were written before these lines.
    const std::string old =
        "rummy-game-log 1\nseed 7 players 2 stake 10 level 0 human 2\njoker 7H\ndeck 5D 2C\n"
        "waste 9S\nmove 1 2 S 4C\ndeclare 1 2\npoints 45 0\nchips -450 450\nend\n";
    // Lines that are absent leave their fields at the defaults: date 0, empty lists and no show.
    const auto o = rummy::parseGameLog(old, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->date, 0);
    EXPECT_TRUE(o->human.empty());
    EXPECT_TRUE(o->streams.empty());
    EXPECT_FALSE(o->show);

    // Each `from` must occur in the text written above. The streams case replaces only the first
    // number, so 3 new ones plus the 15 left make 18 instead of 16; the "human 3 W" case makes the
    // second player line repeat turn 1.
    const struct {
        const char *from, *to, *expected;
    } bad[] = {
        {"purse 12000 11550", "purse -1 5", "a bad purse"},
        {"date 1798012345", "date soon", "a bad date"},
        {"streams 18369614221190020847", "streams 1 2 3", "bad random streams"},
        {"discard 9H 2C,3C,4C", "discard 9H 2C,,4C", "a bad turn of the player"},
        {"discard 9H 2C,3C,4C", "throw 9H 2C,3C,4C", "a bad turn of the player"},
        {"human 3 W", "human 1 W", "the player's turns are out of order"},
        {"show 900 10S,JS,QS", "show 900 10S,JS,QS,KS,AS,2S,3S,4S,5S,6S,7S,8S,9S,10S,JS",
         "a bad show"},
    };
    for (const auto& c : bad) {
        std::string t = text;
        const size_t at = t.find(c.from);
        // Guards the replace: with npos it would throw, and a changed text format should be
        // reported as such.
        ASSERT_NE(at, std::string::npos) << c.from;
        t.replace(at, std::string_view(c.from).size(), c.to);
        EXPECT_FALSE(rummy::parseGameLog(t, error)) << c.to;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.to << ": " << error;
    }
}

// A game played on the table leaves its log in the data folder; rummy-tool replays it to the
// same chips, and `rummy --replay` plays it back on screen leaving the store and the logs as they
// were. A damaged log is one line and status 2 before the data folder is touched.
TEST(GameLog, AGamePlayedOnTheTableReplaysHeadlessAndOnScreen) {
    const fs::path dir = testsupport::scratchDir();
    const fs::path data = dir / "data";
    const auto rummy = [&](const std::string& script, const std::string& args,
                           std::vector<fs::path>* shots = nullptr) {
        const fs::path file = dir / script;
        std::ofstream(file) << testsupport::scriptWithShotsIn(script, dir, shots);
        return testsupport::runCommand(std::string(RUMMY_BINARY_DIR) + "/rummy --headless " + args +
                                       " --data-dir " + data.string() + " --script " +
                                       file.string());
    };
    // The game at four times the speed: the same turns, a quarter of the frames.
    auto r = rummy("game_logged.txt", "--scene Game --autopilot --seed 6 --players 2 --speed 4");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(data / "games")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    const std::string text = readAll(logs[0]);
    std::string error;
    const auto g = rummy::parseGameLog(text, error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->streams.size(), 20u);
    EXPECT_FALSE(g->human.empty());
    EXPECT_EQ(g->purseBefore, 10000);

    const auto replay = testsupport::runTool("replay " + logs[0].string());
    ASSERT_EQ(replay.status, 0) << replay.out;
    EXPECT_EQ(nlohmann::json::parse(replay.out)["chips"], nlohmann::json(g->chips));

    const auto stored = [&] {
        eng::Prefs p((data / "prefs.sqlite").string());
        std::vector<std::optional<std::string>> v;
        for (const char* key : {"coin", "games_played", "games_won", "welcome", "won250"})
            v.push_back(p.getAsText(key));
        return v;
    };
    const auto before = stored();
    EXPECT_EQ(before[1], "1");
    std::vector<fs::path> shots;
    r = rummy("replay.txt", "--speed 3 --replay " + logs[0].string(), &shots);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "games"), fs::directory_iterator()), 1);
    EXPECT_EQ(readAll(logs[0]), text);
    // The same from the profile's recent games, back to the menu after; the menu's first start
    // (its goal records) is over before.
    const fs::path visit = dir / "visit.txt";
    std::ofstream(visit) << "wait-until MainMenu/Top/Avatar shown 10\nwait 1\n";
    r = testsupport::runCommand(std::string(RUMMY_BINARY_DIR) +
                                "/rummy --headless --scene MainMenu --speed 4 --data-dir " +
                                data.string() +
                                " --script " + visit.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const auto inMenu = stored();
    r = rummy("replay_from_menu.txt", "--scene MainMenu --speed 4", &shots);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(stored(), inMenu);
    EXPECT_EQ(std::distance(fs::directory_iterator(data / "games"), fs::directory_iterator()), 1);
    ASSERT_EQ(shots.size(), 3u);
    for (const auto& s : shots) EXPECT_GT(fs::file_size(s), 100000u) << s;

    const fs::path bad = dir / "bad.log";
    writeAll(bad, text.substr(0, text.size() / 2));
    const fs::path fresh = dir / "fresh";
    const auto refused =
        testsupport::runCommand(std::string(RUMMY_BINARY_DIR) + "/rummy --headless --replay " +
                                bad.string() + " --data-dir " + fresh.string());
    EXPECT_EQ(refused.status, 2) << refused.out;
    EXPECT_EQ(std::count(refused.out.begin(), refused.out.end(), '\n'), 1) << refused.out;
    EXPECT_FALSE(fs::exists(fresh));
}

// A game dealt from --hand keeps its prepared deal in the log: the streams alone would shuffle
// another deck, so the replay, headless and on screen, would show another game.
TEST(GameLog, AGameDealtFromAPreparedHandReplaysAsDealt) {
    const fs::path dir = testsupport::scratchDir();
    const fs::path data = dir / "data";
    const fs::path script = dir / "game_logged.txt";
    std::ofstream(script) << testsupport::scriptWithShotsIn("game_logged.txt", dir);
    auto r = testsupport::runCommand(
        std::string(RUMMY_BINARY_DIR) +
        "/rummy --headless --scene Game --autopilot --seed 6 --players 2 --hand \"2C 3C 4C 5D 6D "
        "7D 8H 9H 10H JS QS KS AS\" --data-dir " + data.string() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.out;
    const fs::path log = data / "games" / "game-000001.log";
    const std::string text = readAll(log);
    std::string error;
    const auto g = rummy::parseGameLog(text, error);
    ASSERT_TRUE(g) << error;
    ASSERT_EQ(g->dealt.size(), 108u);
    EXPECT_EQ(rummy::gameLogText(*g), text);

    const auto replay = testsupport::runTool("replay " + log.string());
    EXPECT_EQ(replay.status, 0) << replay.out;

    const fs::path watch = dir / "watch.txt";
    std::ofstream(watch) << "wait-until Game/Replay/Again shown 900\nquit\n";
    r = testsupport::runCommand(std::string(RUMMY_BINARY_DIR) + "/rummy --headless --verbose --speed 8 --replay " +
                                log.string() + " --data-dir " + data.string() + " --script " +
                                watch.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.find("Replay differs from its log"), std::string::npos) << r.out;

    // A dealt line that is not the two packs is refused: a card once too often, a card more.
    std::vector<std::string> cards = g->dealt;
    for (std::string& c : cards)
        if (c != cards[0]) {
            c = cards[0];
            break;
        }
    rummy::GameLog thrice = *g, longer = *g;
    thrice.dealt = cards;
    longer.dealt.push_back("2C");
    for (const rummy::GameLog& bad : {thrice, longer})
        EXPECT_FALSE(rummy::parseGameLog(rummy::gameLogText(bad), error));
}

// A game against expert opponents, played on the table: its log names level 2 and keeps the
// expert's random stream with the others, and rummy-tool replays it turn for turn.
TEST(GameLog, AGameAgainstExpertsReplaysExactly) {
    const fs::path dir = testsupport::scratchDir();
    const fs::path data = dir / "data";
    const auto rummy = [&](const std::string& name, const std::string& script,
                           const std::string& args) {
        const fs::path file = dir / name;
        std::ofstream(file) << script;
        return testsupport::runCommand(std::string(RUMMY_BINARY_DIR) + "/rummy --headless " + args +
                                       " --data-dir " + data.string() + " --script " +
                                       file.string());
    };
    // The setting is read as the table is built: stored by one run, played by the next.
    auto r = rummy("level.txt", "set-pref OpponentLevel 2\nset-pref language English\nquit\n",
                   "--scene MainMenu --seed 5");
    ASSERT_EQ(r.status, 0) << r.out;
    r = rummy("game.txt", "wait-until Game/ScoreBoard shown 900\nquit\n",
              "--scene Game --autopilot --seed 6 --players 3 --speed 4");
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(data / "games")) logs.push_back(e.path());
    ASSERT_EQ(logs.size(), 1u);
    std::string error;
    const auto g = rummy::parseGameLog(readAll(logs[0]), error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->level, 2);
    EXPECT_EQ(g->streams.size(), 20u);
    const auto replay = testsupport::runTool("replay " + logs[0].string());
    ASSERT_EQ(replay.status, 0) << replay.out;
    const auto j = nlohmann::json::parse(replay.out);
    EXPECT_EQ(j["same"], true);
    EXPECT_EQ(j["chips"], nlohmann::json(g->chips));
}
