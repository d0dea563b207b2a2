// The two check scenes of the card table, run by the game binary headless with their scripts:
// both are registered, the dealing run ends with the hands, the stock count and the joker of a
// four-seat deal, and both leave a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"

namespace {

// Runs a script of tests/scripts with its screenshot moved into the test's own folder.
int runScript(const char* scene, const char* script, std::vector<std::filesystem::path>& shots,
              std::string& out) {
    const auto dir = testsupport::scratchDir();
    const auto path = dir / script;
    std::ofstream(path) << testsupport::scriptWithShotsIn(script, dir, &shots);
    const auto r = testsupport::runCommand(
        std::string(RUMMY_BINARY_DIR) + "/rummy --headless --seed 5 --scene " + scene +
        " --data-dir " + (dir / scene).string() + " --script " + path.string());
    out = r.out;
    return r.status;
}

TEST(CardScenes, TheirScriptsPassAndLeaveScreenshots) {
    const struct {
        const char* scene;
        const char* script;
    } cases[] = {{"CardsDemo", "cards_demo.txt"}, {"DealDemo", "deal_demo.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        std::vector<std::filesystem::path> shots;
        std::string out;
        EXPECT_EQ(runScript(c.scene, c.script, shots, out), 0) << out;
        ASSERT_EQ(shots.size(), 1u);
        ASSERT_TRUE(std::filesystem::exists(shots[0]));
        EXPECT_GT(std::filesystem::file_size(shots[0]), 10000u);
    }
}

}  // namespace
