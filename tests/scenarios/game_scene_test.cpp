// The card table run by the game binary, headless, the way a developer checks it: a whole
// four-seat game played by the autopilot, and a script of the player's own moves.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"

namespace {
namespace fs = std::filesystem;

// Runs a script of tests/scripts with its screenshots moved into the test's own folder; the
// pictures it saved come back in `shots`.
int runScript(const std::string& script, const std::string& args, std::vector<fs::path>& shots,
              std::string& out) {
    const fs::path dir = testsupport::scratchDir();
    const fs::path path = dir / script;
    std::ofstream(path) << testsupport::scriptWithShotsIn(script, dir, &shots);
    const auto r = testsupport::runCommand(
        std::string(RUMMY_BINARY_DIR) + "/rummy --headless --scene Game " + args + " --data-dir " +
        (dir / "data").string() + " --script " + path.string());
    out = r.out;
    return r.status;
}
}  // namespace

TEST(GameScene, TheAutopilotPlaysAFourSeatGameToTheScoreBoard) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("game_autopilot.txt", "--autopilot --seed 4 --players 4", shots, out), 0)
        << out;
    ASSERT_EQ(shots.size(), 2u);
    for (const auto& s : shots) {
        ASSERT_TRUE(fs::exists(s)) << s;
        EXPECT_GT(fs::file_size(s), 100000u) << s;  // a full table, not an empty frame
    }
}

// The language chosen with the menu's settings panel reaches the menu at once and the table
// dealt from it; the script checks a text of each screen in each language.
TEST(GameScene, TheMenuTheTableAndTheScoreBoardInEachLanguage) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(
        runScript("languages.txt", "--autopilot --scene MainMenu --seed 4 --speed 16", shots, out),
        0)
        << out;
    ASSERT_EQ(shots.size(), 20u);
    for (const auto& s : shots) {
        ASSERT_TRUE(fs::exists(s)) << s;
        EXPECT_GT(fs::file_size(s), 100000u) << s;
    }
}

TEST(GameScene, ThePlayersOwnMovesFollowTheButtonAndGroupRules) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("game_moves.txt",
                        "--players 2 --seed 11 --hand \"2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS "
                        "AS 6D\"",
                        shots, out),
              0)
        << out;
    for (const auto& s : shots) EXPECT_TRUE(fs::exists(s)) << s;
}

// Undo takes back groupings, drags and sorts one at a time, back to the exact groups, texts
// and points; a draw ends what can be taken back.
TEST(GameScene, UndoRestoresTheHandAndSortGroupsBySuit) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("undo_sort.txt",
                        "--players 2 --seed 11 --hand \"2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS "
                        "AS 6D\"",
                        shots, out),
              0)
        << out;
    for (const auto& s : shots) EXPECT_TRUE(fs::exists(s)) << s;
}

// A turn played by keyboard: the focus walked over the cards, a grouping, an undo, keys whose
// controls are hidden doing nothing, a draw, the hint and the declaration.
TEST(GameScene, ATurnPlayedByKeyboard) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("keys.txt",
                        "--players 2 --seed 11 --hand \"2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS "
                        "AS 6D\"",
                        shots, out),
              0)
        << out;
    ASSERT_EQ(shots.size(), 2u);
    for (const auto& s : shots) EXPECT_TRUE(fs::exists(s)) << s;
}

// Large cards and the left-handed layout switched on at the table and still on at the next
// start; the open pile's history lists the deal's card and the player's throw.
TEST(GameScene, ComfortSwitchesAreKeptAndThePileHistoryListsTheThrows) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("comfort_history.txt",
                        "--players 2 --seed 11 --hand \"2C 3C 4C 7C 7D 7H 5H 8S 9S 10S JS QS KS "
                        "AS 6D\"",
                        shots, out),
              0)
        << out;
    EXPECT_EQ(runScript("comfort_again.txt", "--players 2 --seed 11", shots, out), 0) << out;
}

TEST(GameScene, ADrawTappedAtOnceLeavesTheOpenCardAndTheJokerAsDealt) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("early_draw.txt", "--players 2 --seed 7", shots, out), 0) << out;
}

TEST(GameScene, AfterTheDeclarationTheOpponentsShow) {
    std::vector<fs::path> shots;
    std::string out;
    EXPECT_EQ(runScript("banners.txt",
                        "--players 3 --seed 11 --hand \"2C 3C 4C 5D 6D 7D 8H 9H 10H JS QS KS AS "
                        "5S 2D\"",
                        shots, out),
              0)
        << out;
}

TEST(GameScene, TableOptionsAreChecked) {
    for (const char* args :
         {"--players 5", "--players 1", "--stake 0", "--stake x", "--hand \"2C 3C\"",
          "--hand \"2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC ZZ\"",
          "--hand \"2C 2C 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC\""}) {
        const auto r = testsupport::runCommand(std::string(RUMMY_BINARY_DIR) +
                                               "/rummy --headless --frames 1 " + args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}
