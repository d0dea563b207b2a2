// The exit's more-apps popup in a whole run of the game binary: the loading screen fetches the
// catalogue of the local test server ("catalogue" mode), the menu's exit lists it with its icons,
// and an entry's install button opens its store page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "modes.h"
#include "test_server.h"

namespace {
namespace fs = std::filesystem;

TEST(MoreGamesRun, TheExitListsTheServersCatalogueWithItsIcons) {
    rummy::testing::TestServer server;
    ASSERT_TRUE(rummy::testing::applyMode(server, "catalogue"));
    ASSERT_GT(server.start(), 0);
    const fs::path dir = testsupport::scratchDir();
    std::vector<fs::path> shots;
    const fs::path script = dir / "more_games.txt";
    std::ofstream(script) << testsupport::scriptWithShotsIn("more_games.txt", dir, &shots);
    const auto r = testsupport::runCommand(
        "env RUMMY_CATALOGUE_URL=" + server.url("/exec") + " RUMMY_PROBE_HTTP_URL=" +
        server.url("/exec") + " " + RUMMY_BINARY_DIR + "/rummy --headless --verbose --seed 3 " +
        "--data-dir " + (dir / "data").string() + " --script " + script.string());
    ASSERT_EQ(r.status, 0) << r.out;
    for (const auto& shot : shots) EXPECT_TRUE(fs::exists(shot)) << shot;
    EXPECT_NE(r.out.find("open url: https://play.google.com/store/apps/details?id="
                         "com.pebblemix.carrom"),
              std::string::npos)
        << r.out;
    // Every other app's icon was fetched once; this app's own never.
    for (const char* icon : {"/icons/teenpatti.png", "/icons/ludo.png", "/icons/callbreak.png",
                             "/icons/solitaire.png", "/icons/carrom.png"})
        EXPECT_EQ(server.requestCount(icon), 1u) << icon;
    EXPECT_EQ(server.requestCount("/icons/rummy.png"), 0u);
}

}  // namespace
