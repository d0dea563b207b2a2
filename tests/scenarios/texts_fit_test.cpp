// Every text inside its plate, in each language: the game binary walks the menu with its panels
// and popups, the table from a declaration to the score board, and the loading screen with its
// quit panel, and checks at each screen (expect-texts-fit) that no keyed label's ink leaves its
// box or the plate it sits on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_command.h"
#include "../support/scratch.h"

namespace {
namespace fs = std::filesystem;

// Runs a script of tests/scripts on the data folder `data`, choosing `language` where the
// script taps the first launch's English button; with `ads`, adverts are on with a short video.
testsupport::CommandResult runIn(const std::string& script, const std::string& language,
                                 const std::string& args, const fs::path& data, bool ads) {
    const fs::path dir = testsupport::scratchDir();
    std::string text = testsupport::scriptWithShotsIn(script, dir / language);
    const std::string english = "Language/Panel/English", chosen = "Language/Panel/" + language;
    for (size_t at = text.find(english); at != std::string::npos;
         at = text.find(english, at + chosen.size()))
        text.replace(at, english.size(), chosen);
    const fs::path path = dir / (language + "_" + script);
    std::ofstream(path) << text;
    return testsupport::runCommand(
        std::string(ads ? "env RUMMY_ADS_ENABLED=1 RUMMY_AD_VIDEO_SECONDS=3 " : "") +
        RUMMY_BINARY_DIR + "/rummy --headless " + args + " --data-dir " + data.string() +
        " --script " + path.string());
}

class TextsFit : public ::testing::TestWithParam<const char*> {};

TEST_P(TextsFit, EveryScreenOfTheMenuAndTheShell) {
    const std::string language = GetParam();
    const fs::path data = testsupport::scratchDir() / ("menu_" + language);
    // The menu with adverts on: the video's own texts are checked too.
    const auto menu =
        runIn("texts_fit_menu.txt", language, "--scene MainMenu --seed 4", data, true);
    EXPECT_EQ(menu.status, 0) << menu.out;
    // The language the menu's run chose, on the loading screen of the next start.
    const auto shell =
        runIn("texts_fit_shell.txt", language, "--scene Loading --seed 4", data, false);
    EXPECT_EQ(shell.status, 0) << shell.out;
}

TEST_P(TextsFit, TheTableFromTheDeclarationToTheScoreBoard) {
    const std::string language = GetParam();
    const auto table = runIn("texts_fit_table.txt", language,
                             "--scene MainMenu --players 3 --seed 11 --hand \"2C 3C 4C 5D 6D 7D 8H "
                             "9H 10H JS QS KS AS 5S 2D\"",
                             testsupport::scratchDir() / ("table_" + language), false);
    EXPECT_EQ(table.status, 0) << table.out;
}

INSTANTIATE_TEST_SUITE_P(EachLanguage, TextsFit, ::testing::Values("English", "Hindi", "Gujarati"));

}  // namespace
