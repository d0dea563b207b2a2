// The catalogue's connectivity gate in whole runs of the game binary: the script's
// `network on|off` and the RUMMY_NETWORK setting, against a catalogue on a local server.
#include <gtest/gtest.h>

#include <algorithm>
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

// Holds one run's catalogue server, scratch folder and screenshot paths. The constructor queues an
// empty record list before starting the server, so the first request already has an answer; `run`
// then plays a script against it, and `queries` tells afterwards what the game asked for.
struct GateRun {
    TestServer catalogue;
    fs::path dir = testsupport::scratchDir();
    std::vector<fs::path> shots;

    GateRun() {
        catalogue.reply("/exec", Reply::json(R"({"records":[]})"));
        catalogue.start();
    }
    testsupport::CommandResult run(const std::string& scriptText, const std::string& env) {
        const fs::path file = dir / "run.txt";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game opens it.
        std::ofstream(file) << scriptText;
        // `env` lands among the arguments of the env command, before the binary's path, so it must
        // have the form NAME=value.
        return testsupport::runCommand("env RUMMY_CATALOGUE_URL=" + catalogue.url("/exec") + " " +
                                       env + " " + RUMMY_BINARY_DIR +
                                       "/rummy --headless --seed 3 --speed 4 --data-dir " +
                                       (dir / "data").string() + " --script " + file.string());
    }
    // Sorted because the order of arrival is not under test; duplicates stay, so a request sent
    // twice fails the comparison.
    std::vector<std::string> queries() const {
        std::vector<std::string> q;
        for (const auto& s : catalogue.requests()) q.push_back(s.query);
        std::sort(q.begin(), q.end());
        return q;
    }
};

TEST(CatalogueGateRun, OfflineThroughTheLoadingScreenThenOnlineStartsTheRequestsOnce) {
    GateRun g;
    const auto r = g.run(testsupport::scriptWithShotsIn("catalogue_offline.txt", g.dir, &g.shots),
                         "RUMMY_NETWORK=on");  // the script's switch wins over the setting
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(g.queries(),
              (std::vector<std::string>{"id=rummy&apId=1&rf=1", "id=rummy&apId=1&tId=1"}));
    // Stops here on a wrong count, since the next line indexes the vector.
    ASSERT_EQ(g.shots.size(), 1u);
    EXPECT_TRUE(fs::exists(g.shots[0]));
}

TEST(CatalogueGateRun, TheSettingKeepsARunOfflineAndAsksForNothing) {
    GateRun g;
    const auto r = g.run("wait 11\nwait-until API-1 shown 1\n", "RUMMY_NETWORK=off");  // 3 checks
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(g.catalogue.requests().empty());
}

}  // namespace
