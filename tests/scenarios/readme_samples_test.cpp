// The README's sample commands, run as a newcomer runs them: every command of its shell blocks
// that starts a built program, each twice (the second time in a data folder used before), with
// advertising on, the calendar opening by itself and an internet that answers, as on a player's
// machine. Each must end with status 0 and leave the player's own data folder alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "test_server.h"

namespace {
namespace fs = std::filesystem;
using rummy::testing::Reply;
using rummy::testing::TestServer;

// The commands of the README's sh blocks, continuation lines joined and comments dropped.
std::vector<std::string> readmeCommands() {
    std::ifstream in(std::string(RUMMY_TEST_DIR) + "/../README.md");
    std::vector<std::string> out;
    std::string line, pending;
    bool inBlock = false;
    while (std::getline(in, line)) {
        if (line.rfind("```", 0) == 0 || line.rfind("  ```", 0) == 0) {
            inBlock = !inBlock && line.find("sh") != std::string::npos;
            continue;
        }
        if (!inBlock) continue;
        // A comment starts at " #" outside quotes.
        bool quoted = false;
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '"') quoted = !quoted;
            if (!quoted && line[i] == '#' && (i == 0 || line[i - 1] == ' ')) {
                line.resize(i);
                break;
            }
        }
        while (!line.empty() && line.back() == ' ') line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos) continue;
        line = line.substr(first);
        const bool continues = !line.empty() && line.back() == '\\';
        if (continues) line.pop_back();
        pending += (pending.empty() ? "" : " ") + line;
        if (continues) continue;
        out.push_back(pending);
        pending.clear();
    }
    return out;
}

// Whether the command, after its VAR=value words, starts a program of the build.
bool startsABuiltProgram(const std::string& cmd) {
    std::istringstream words(cmd);
    std::string w;
    while (words >> w && w.find('=') != std::string::npos && w.rfind("build/", 0) != 0) {
    }
    return w.rfind("build/default/", 0) == 0;
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

}  // namespace

TEST(ReadmeSamples, EveryCommandRunsAsWrittenTwiceAndLeavesThePlayersDataAlone) {
    const fs::path dir = testsupport::scratchDir();
    const fs::path own = dir / "own-data";  // the player's data folder, which stays empty
    fs::create_directories(own);
    TestServer internet;
    internet.reply("/generate_204", Reply::text("", 204));
    ASSERT_GT(internet.start(), 0);

    std::vector<std::string> samples;
    // Left out: a server started in the background, and the catalogue's run against it in a
    // window (it needs that server; its data folder is its own).
    for (const std::string& c : readmeCommands())
        if (startsABuiltProgram(c) && c.back() != '&' && c.find("RUMMY_CATALOGUE_URL") == std::string::npos)
            samples.push_back(c);
    ASSERT_GE(samples.size(), 8u);

    const std::string env = "env -u RUMMY_ADS_ENABLED -u RUMMY_CALENDAR_OPENS XDG_DATA_HOME=" + own.string() +
                            " RUMMY_PROBE_HTTP_URL=" + internet.url("/generate_204") +
                            " RUMMY_PROBE_HTTPS_URL=" + internet.url("/generate_204") + " ";
    for (int pass = 1; pass <= 2; ++pass) {
        for (std::string cmd : samples) {
            SCOPED_TRACE("pass " + std::to_string(pass) + ": " + cmd);
            const bool windowed = cmd.find("/rummy ") != std::string::npos &&
                                  cmd.find("--headless") == std::string::npos;
            replaceAll(cmd, "build/default/", std::string(RUMMY_BINARY_DIR) + "/");
            replaceAll(cmd, "/tmp/rummy-samples", (dir / "samples").string());
            // Scripts as written, their screenshots kept in this test's folder.
            for (size_t at = cmd.find("tests/scripts/"); at != std::string::npos;
                 at = cmd.find("tests/scripts/", at + 1)) {
                const size_t end = cmd.find(' ', at);
                const std::string name =
                    cmd.substr(at + 14, end == std::string::npos ? end : end - at - 14);
                const fs::path copy = dir / name;
                std::ofstream(copy) << testsupport::scriptWithShotsIn(name, dir);
                cmd.replace(at, 14 + name.size(), copy.string());
            }
            // A window's run is watched for a few seconds, without a window.
            if (windowed) cmd += " --headless --frames 240";
            const auto r = testsupport::runCommand("cd " + std::string(RUMMY_TEST_DIR) + "/.. && timeout 300 " +
                                                   env + cmd);
            EXPECT_EQ(r.status, 0) << r.out.substr(r.out.size() > 4000 ? r.out.size() - 4000 : 0);
        }
    }
    EXPECT_TRUE(fs::is_empty(own)) << "a sample wrote into the player's own data folder";
}
