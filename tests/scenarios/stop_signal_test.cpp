// SIGTERM (a desktop logout) ends the program at once and cleanly: at the table as a confirmed
// leave (it costs what leaving costs), in a replay for nothing, at the menu straight away.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <regex>
#include <string>

#include "../support/run_command.h"
#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;

struct Stopped {
    int status = -1;
    long ms = -1;  // from the signal to the end of the process
    std::string out;
};

// Starts the game headless with `args`, sends SIGTERM after `seconds` and waits for it.
Stopped stopAfter(const std::string& args, double seconds) {
    const std::string cmd = "sh -c '" RUMMY_BINARY_DIR "/rummy --headless --verbose " + args +
                            " & pid=$!; sleep " + std::to_string(seconds) +
                            "; t0=$(date +%s%N); kill -TERM $pid;"
                            // A program that does not end is killed after 5 s, and fails; how quickly it ends is
                            // measured in a real window, not asserted here.
                            " (sleep 5; kill -KILL $pid) >/dev/null 2>&1 & guard=$!;"
                            " wait $pid; s=$?; t1=$(date +%s%N); kill $guard 2>/dev/null;"
                            " echo \"status=$s ms=$(( (t1 - t0) / 1000000 ))\"'";
    const auto r = testsupport::runCommand(cmd);
    Stopped s;
    s.out = r.out;
    std::smatch m;
    if (std::regex_search(r.out, m, std::regex(R"(status=(\d+) ms=(\d+))"))) {
        s.status = std::stoi(m[1]);
        s.ms = std::stol(m[2]);
    }
    return s;
}

double storedCoins(const std::string& dataDir) {
    sqlite3* db = nullptr;
    double coins = -1;
    if (sqlite3_open_v2((dataDir + "/prefs.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'coin'", -1, &st,
                               nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            coins = sqlite3_column_double(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return coins;
}

long paidOnStop(const std::string& out) {
    std::smatch m;
    if (!std::regex_search(out, m, std::regex(R"(Left the table on a stop, paying (\d+))")))
        return -1;
    return std::stol(m[1]);
}

TEST(StopSignal, AtTheTableItLeavesAsAConfirmedLeaveAndEndsAtOnce) {
    testsupport::TempDir dir;
    const Stopped s = stopAfter("--seed 4 --players 2 --stake 50 --data-dir " + dir.path(), 3);
    EXPECT_EQ(s.status, 0) << s.out;
    EXPECT_GE(s.ms, 0) << s.out;
    const long paid = paidOnStop(s.out);
    EXPECT_GT(paid, 0) << s.out;  // a hand of points at a stake: a stop is no way out
    EXPECT_EQ(storedCoins(dir.path()), 10000 - paid);
}

TEST(StopSignal, AtTheMenuItEndsAtOnceAndChangesNothing) {
    testsupport::TempDir dir;
    const Stopped s = stopAfter("--seed 4 --scene MainMenu --data-dir " + dir.path(), 2);
    EXPECT_EQ(s.status, 0) << s.out;
    EXPECT_EQ(paidOnStop(s.out), -1) << s.out;
    EXPECT_EQ(storedCoins(dir.path()), 10000);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_EQ(e.path().filename().string().find("damaged"), std::string::npos);
}

TEST(StopSignal, InAReplayItCostsNothing) {
    testsupport::TempDir dir;
    const auto sim = testsupport::runTool("simulate --games 1 --players 3 --seed 6 --log-dir " +
                                          dir.file("logs"));
    ASSERT_EQ(sim.status, 0) << sim.out;
    const std::string data = dir.file("data");
    fs::create_directories(data);
    // A purse of 10000 first, then the replay stopped part-way.
    ASSERT_EQ(stopAfter("--scene MainMenu --data-dir " + data, 1).status, 0);
    const Stopped s =
        stopAfter("--replay " + dir.file("logs/game-000001.log") + " --data-dir " + data, 2);
    EXPECT_EQ(s.status, 0) << s.out;
    EXPECT_EQ(paidOnStop(s.out), 0) << s.out;
    EXPECT_EQ(storedCoins(data), 10000);
}

}  // namespace
