// The device clock of a headless run, set with --now and driven by the script.
#include <gtest/gtest.h>

#include <string>

#include "../support/run_command.h"

namespace {
std::string game(const std::string& args) {
    return std::string(RUMMY_BINARY_DIR) + "/rummy " + args;
}
}  // namespace

TEST(ClockBinary, HeadlessRunCrossesMidnightInFortySecondsOfFrames) {
    // --speed 8: the same 40 s of frames in a fifth of the steps.
    const auto r = testsupport::runCommand(
        game("--headless --scene Dev --speed 8 --now \"2026-12-31 23:59:30+05:30\" --script " +
             std::string(RUMMY_TEST_DIR) + "/scripts/clock_midnight.txt"));
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(ClockBinary, BadNowIsRefused) {
    for (const char* now : {"2026-02-30 10:00:00+00:00", "2026-12-31 23:59:30", "tomorrow"}) {
        const auto r = testsupport::runCommand(
            game("--headless --frames 1 --now \"" + std::string(now) + "\""));
        EXPECT_EQ(r.status, 2) << now << "\n" << r.out;
        EXPECT_NE(r.out.find("--now"), std::string::npos) << r.out;
    }
}
