// The two check scenes of the card table, run by the game binary headless with their scripts:
// both are registered, the dealing run ends with the hands, the stock count and the joker of a
// four-seat deal, and both leave a screenshot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_command.h"

namespace {

// Runs a script of tests/scripts with its screenshot path moved to a temporary file.
int runScript(const char* scene, const char* script, const char* marker, const std::string& shot,
              std::string& out) {
    std::ifstream in(std::string(RUMMY_TEST_DIR) + "/scripts/" + script);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const size_t at = text.find(marker);
    if (at == std::string::npos) return -2;
    text.replace(at, std::string(marker).size(), shot);
    const auto dir = std::filesystem::temp_directory_path() / "rummy-card-scenes";
    std::filesystem::create_directories(dir);
    const auto path = dir / script;
    std::ofstream(path) << text;

    const auto r = testsupport::runCommand(
        std::string(RUMMY_BINARY_DIR) + "/rummy --headless --seed 5 --scene " + scene +
        " --data-dir " + dir.string() + " --script " + path.string());
    out = r.out;
    return r.status;
}

TEST(CardScenes, TheirScriptsPassAndLeaveScreenshots) {
    const struct {
        const char* scene;
        const char* script;
        const char* marker;
    } cases[] = {{"CardsDemo", "cards_demo.txt", "/tmp/shots/cards_demo.png"},
                 {"DealDemo", "deal_demo.txt", "/tmp/shots/deal_demo.png"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        const std::string shot =
            (std::filesystem::temp_directory_path() / (std::string(c.scene) + ".png")).string();
        std::filesystem::remove(shot);
        std::string out;
        EXPECT_EQ(runScript(c.scene, c.script, c.marker, shot, out), 0) << out;
        ASSERT_TRUE(std::filesystem::exists(shot));
        EXPECT_GT(std::filesystem::file_size(shot), 10000u);
    }
}

}  // namespace
