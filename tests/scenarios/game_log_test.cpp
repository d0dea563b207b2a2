// Game logs: recorded by headless games, kept to the newest few, replayed by rummy-tool.
#include "app/game_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "../support/run_command.h"

namespace fs = std::filesystem;

namespace {

fs::path freshDir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("game_log_test_" + name);
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace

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
        EXPECT_EQ(g->deck.size() + g->waste.size() + (g->joker.empty() ? 0 : 1) + 3 * 13, 108u);
        EXPECT_FALSE(g->moves.empty());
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
    const fs::path log = dir / "game-000001.log";
    std::string error;
    const auto original = rummy::parseGameLog(readAll(log), error);
    ASSERT_TRUE(original) << error;

    struct Case {
        const char* what;
        void (*change)(rummy::GameLog&);
        const char* expected;
    };
    const Case cases[] = {
        {"chips", [](rummy::GameLog& g) { g.chips[0] += 1; }, "the chips differ"},
        {"points", [](rummy::GameLog& g) { g.points[1] += 1; }, "the points differ"},
        {"discard",
         [](rummy::GameLog& g) { g.moves[0].discard = g.moves[0].discard == "2C" ? "3C" : "2C"; },
         "turn 1 differs"},
        {"seed", [](rummy::GameLog& g) { g.seed += 1; }, "the deal differs"},
    };
    for (const Case& c : cases) {
        rummy::GameLog g = *original;
        c.change(g);
        writeAll(log, rummy::gameLogText(g));
        const auto r = testsupport::runTool("replay " + log.string());
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << c.what << "\n" << r.out;
    }
}

// Damaged or foreign files: one line, status 2, the file left as it was.
TEST(GameLog, DamagedOrForeignFilesAreRefused) {
    const fs::path dir = freshDir("damaged");
    ASSERT_EQ(
        testsupport::runTool("simulate --games 1 --players 4 --seed 2 --log-dir " + dir.string())
            .status,
        0);
    const std::string good = readAll(dir / "game-000001.log");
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
        const fs::path f = dir / ("bad" + std::to_string(k++) + ".log");
        writeAll(f, text);
        const auto r = testsupport::runTool("replay " + f.string());
        EXPECT_EQ(r.status, 2) << k << "\n" << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << k << "\n" << r.out;
        EXPECT_EQ(readAll(f), text);
    }
    EXPECT_EQ(testsupport::runTool("replay " + (dir / "missing.log").string()).status, 2);
}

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
        EXPECT_FALSE(rummy::saveGameLog(dir.string(), g, 3).empty());
    }
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names,
              (std::vector<std::string>{"game-000003.log", "game-000004.log", "game-000005.log"}));
    std::string error;
    const auto newest = rummy::parseGameLog(readAll(dir / "game-000005.log"), error);
    ASSERT_TRUE(newest) << error;
    EXPECT_EQ(*newest, g);
}
