// The game binary from an empty data folder, as a player meets it: the loading screen with the
// greeting from a probe server of our own, the main menu, a game left through the settings
// panel (paying points × stake), and a game left by closing the window twice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "test_server.h"

namespace {
namespace fs = std::filesystem;
using rummy::testing::Reply;
using rummy::testing::TestServer;

TEST(StartFlow, LoadingGreetingMenuGameAndBothWaysOut) {
    TestServer probe;
    probe.reply("/generate_204", Reply::text("", 204));
    ASSERT_GT(probe.start(), 0);
    const fs::path dir = testsupport::scratchDir();
    std::vector<fs::path> shots;
    const fs::path script = dir / "start_to_menu.txt";
    std::ofstream(script) << testsupport::scriptWithShotsIn("start_to_menu.txt", dir, &shots);
    const std::string game =
        std::string(RUMMY_BINARY_DIR) + "/rummy --headless --data-dir " + (dir / "data").string();
    const auto r =
        testsupport::runCommand("env RUMMY_PROBE_HTTPS_URL=" + probe.url("/generate_204") + " " +
                                game + " --seed 3 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(probe.requestCount("/generate_204"), 1u);
    for (const auto& s : shots) EXPECT_TRUE(fs::exists(s)) << s;

    // The second close left as Yes does: 800 more, and the app quit before the script's end.
    const fs::path check = dir / "check.txt";
    std::ofstream(check) << "expect-pref coin 8400\n";
    const auto after = testsupport::runCommand(game + " --scene Dev --script " + check.string());
    EXPECT_EQ(after.status, 0) << after.out;
}

// Switched off in the settings, the connection check sends nothing, not from the loading screen
// nor from the advertising manager, and the player is told once.
TEST(StartFlow, TheConnectionCheckSwitchedOffSendsNothingAndSaysSo) {
    TestServer probe;
    probe.reply("/generate_204", Reply::text("", 204));
    ASSERT_GT(probe.start(), 0);
    const fs::path dir = testsupport::scratchDir();
    const std::string game =
        std::string(RUMMY_BINARY_DIR) + "/rummy --headless --data-dir " + (dir / "data").string();
    const fs::path prepare = dir / "prepare.txt";
    std::ofstream(prepare) << "set-pref language English\nset-pref ConnectionCheckOff 1\nquit\n";
    ASSERT_EQ(testsupport::runCommand(game + " --scene Dev --script " + prepare.string()).status, 0);

    std::vector<fs::path> shots;
    const fs::path script = dir / "check_off.txt";
    std::ofstream(script) << testsupport::scriptWithShotsIn("check_off.txt", dir, &shots);
    const auto r = testsupport::runCommand(
        "env RUMMY_ADS_ENABLED=1 RUMMY_PROBE_HTTPS_URL=" + probe.url("/generate_204") +
        " RUMMY_PROBE_HTTP_URL=" + probe.url("/generate_204") + " " + game +
        " --seed 3 --script " + script.string());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(probe.requestCount("/generate_204"), 0u);
    for (const auto& s : shots) EXPECT_TRUE(fs::exists(s)) << s;
}

}  // namespace
