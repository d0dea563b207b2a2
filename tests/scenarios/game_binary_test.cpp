// Runs the game binary the way CI and a developer would: headless, with a script.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/mounts.h"
#include "../support/run_command.h"
#include "../support/scratch.h"
#include "../support/temp_dir.h"
#include "engine/script.h"
#include "test_server.h"

namespace {
using Result = testsupport::CommandResult;

// Arguments to the game binary, or a whole command line when it starts with "env ".
Result run(const std::string& args) {
    return testsupport::runCommand(
        args.rfind("env ", 0) == 0 ? args : std::string(RUMMY_BINARY_DIR) + "/rummy " + args);
}

std::string tempFile(const std::string& name, const std::string& content) {
    const auto path = testsupport::scratchDir() / name;
    std::ofstream(path) << content;
    return path.string();
}
}  // namespace

TEST(GameBinary, DevSceneScriptPassesAndSavesAScreenshot) {
    std::vector<std::filesystem::path> shots;
    const std::string script =
        testsupport::scriptWithShotsIn("dev_scene.txt", testsupport::scratchDir(), &shots);
    const auto r = run("--headless --scene Dev --script " + tempFile("dev.txt", script));
    EXPECT_EQ(r.status, 0) << r.out;
    ASSERT_EQ(shots.size(), 1u);
    ASSERT_TRUE(std::filesystem::exists(shots[0]));
    EXPECT_GT(std::filesystem::file_size(shots[0]), 10000u);
}

TEST(GameBinary, FailingStepExitsNonZeroWithOneLine) {
    const auto r = run("--headless --scene Dev --script " +
                       tempFile("fail.txt", "tap Dev/Button\nexpect-text Dev/Taps \"Taps: 9\"\n"));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(
        r.out.find(":2: expect-text Dev/Taps \"Taps: 9\": expected \"Taps: 9\", found \"Taps: 1\""),
        std::string::npos)
        << r.out;
}

TEST(GameBinary, BadOptionsAreRefused) {
    for (const char* args :
         {"--speed 0", "--speed 9223372036854775807", "--speed 1001", "--frames", "--bogus",
          "--max-fps -1", "--max-fps x", "--scene Nowhere --headless --frames 1"}) {
        const auto r = run(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
    EXPECT_EQ(run("--headless --frames 5").status, 0);
}

TEST(GameBinary, WithoutADisplayAWindowRunStopsAndNamesHeadless) {
    const auto r =
        run("env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER "
            "SDL_AUDIODRIVER=dummy " +
            std::string(RUMMY_BINARY_DIR) + "/rummy --frames 600");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
}

TEST(GameBinary, HelpSaysHowCardsAreWrittenAndWhichScenesThereAre) {
    const auto r = run("--help");
    EXPECT_EQ(r.status, 0);
    for (const char* words : {"--verbose", "10 also T", "C D H S", "JK is a printed joker", "(5S*)",
                              " Game", " MainMenu"})
        EXPECT_NE(r.out.find(words), std::string::npos) << words << "\n" << r.out;
}

// The rules' diagnostic lines stay quiet unless asked for.
TEST(GameBinary, DiagnosticLinesOnlyWithVerbose) {
    const std::string game = "--headless --players 2 --seed 7 --scene Game --frames 320";
    const auto quiet = run(game);
    ASSERT_EQ(quiet.status, 0) << quiet.out;
    EXPECT_EQ(quiet.out.find("Creating Group of Discard cards"), std::string::npos) << quiet.out;
    const auto verbose = run(game + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.out;
    EXPECT_NE(verbose.out.find("Creating Group of Discard cards"), std::string::npos);
}

TEST(GameBinary, PreferencesSetByAScriptSurviveTheRunInTheDataFolder) {
    const auto dir = testsupport::scratchDir() / "data-dir";
    const std::string dd = " --headless --scene Dev --data-dir " + dir.string() + " --script ";
    auto r = run(dd + tempFile("set.txt", "set-pref coin 12345\nset-pref UserName Ravi\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.sqlite"));
    r = run(dd + tempFile("get.txt", "expect-pref coin 12345\nexpect-pref UserName Ravi\n"));
    EXPECT_EQ(r.status, 0) << r.out;
}

// A picture copy a killed run left unfinished is gone at the next start.
TEST(GameBinary, UnfinishedPictureCopiesAreRemovedAtStart) {
    const auto dir = testsupport::scratchDir() / "parts";
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "avatar_custom_4.png.part") << "half a picture";
    std::ofstream(dir / "avatar_custom_3.png") << "a picture";
    const auto r = run("--headless --scene Dev --frames 1 --data-dir " + dir.string());
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(std::filesystem::exists(dir / "avatar_custom_4.png.part"));
    EXPECT_TRUE(std::filesystem::exists(dir / "avatar_custom_3.png"));
}

TEST(GameBinary, ATapOnAnAnimatedButtonWritesSoundSamples) {
    const auto dir = testsupport::scratchDir() / "sound";
    std::filesystem::create_directories(dir);
    const std::string raw = (dir / "out.raw").string();
    const std::string base = " --headless --scene Dev --data-dir " + dir.string() + " --script ";
    ASSERT_EQ(run(base + tempFile("on.txt", "set-pref sound 1\n")).status, 0);
    // SDL's disk driver writes what the mixer plays to a file instead of a device; by default
    // it writes in real time, which a headless run's fast frames leave behind (the ding came
    // after the run had ended), so it writes each buffer after a millisecond.
    const auto r = run("env SDL_AUDIODRIVER=disk SDL_DISKAUDIODELAY=1 SDL_DISKAUDIOFILE=" + raw + " " +
                       std::string(RUMMY_BINARY_DIR) + "/rummy" + base +
                       tempFile("tap.txt", "tap Dev/Button\nwait 0.5\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    std::ifstream in(raw, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    int loud = 0;
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const int16_t v = static_cast<int16_t>((uint8_t(bytes[i + 1]) << 8) | uint8_t(bytes[i]));
        if (v > 1000 || v < -1000) ++loud;
    }
    EXPECT_GT(loud, 1000) << "the ding was not mixed";
}

// The player's store on a folder that has become read-only: the game shows the profile it holds,
// says once that progress cannot be saved, and leaves the file as it was.
TEST(GameBinary, AStoreThatCannotBeWrittenShowsTheRealProfileAndSaysSo) {
    const auto dir = testsupport::scratchDir() / "data";
    const std::string dd = " --headless --data-dir " + dir.string() + " --script ";
    auto r = run(
        dd + tempFile("set.txt",
                      "set-pref isFirstGameLaunch 1\nset-pref coin 55555\nset-pref name Ravi\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string before = testsupport::readFile((dir / "prefs.sqlite").string());
    testsupport::ReadOnlyFolder readOnly(dir.string());
    if (!readOnly.available()) GTEST_SKIP() << "no mounts here: " << readOnly.problem();
    // A probe that never answers while the loading screen shows: its connection toast would
    // otherwise take the toast's place whenever the probe happens to be quick.
    rummy::testing::TestServer probe;
    ASSERT_GT(probe.start(), 0);
    probe.reply("/", rummy::testing::Reply::stalled());
    r = run("env RUMMY_PROBE_HTTPS_URL=" + probe.url("/") + " " + std::string(RUMMY_BINARY_DIR) +
            "/rummy" + dd +
            tempFile("get.txt",
                     "expect-pref coin 55555\nexpect-pref name Ravi\n"
                     "wait-until Message shown 1\n"
                     "expect-text Message \"Progress cannot be saved on this device.\"\n"
                     "set-pref coin 1\nwait 2.5\nwait-until Message hidden 1\n"
                     // Past the loading screen: the menu takes the profile as it is.
                     "wait 6\nexpect-pref name Ravi\nexpect-pref coin 1\n"));
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(testsupport::readFile((dir / "prefs.sqlite").string()), before);
}

// Bad options and scripts are refused before the data folder or the store exist, each error on
// one line however odd the echoed input.
TEST(GameBinary, BadInputIsRefusedBeforeTheDiskOnOneLine) {
    const auto dir = testsupport::scratchDir();
    const auto data = dir / "never";
    const struct {
        std::string args;
        std::string line;  // how the first line of the output begins
    } cases[] = {
        {"--scene \"$(printf 'No\\nwhere')\"", "rummy: unknown scene 'No\\nwhere'"},
        {"--hand \"2C 3C\"", "rummy: --hand: "},
        {"--hand \"$(printf '2C\\001X')\"", "rummy: --hand: unknown card '2C\\x01X'"},
        {"--script " + dir.string(), dir.string() + ": a folder, not a script"},
        {"--bogus\"$(printf '\\r')\"", "rummy: unknown option '--bogus\\r'"},
    };
    for (const auto& c : cases) {
        const auto r = run("--headless --frames 1 --data-dir " + data.string() + " " + c.args);
        EXPECT_EQ(r.status, 2) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out.substr(0, r.out.find('\n')).rfind(c.line, 0), 0u) << c.args << "\n"
                                                                          << r.out;
        EXPECT_FALSE(std::filesystem::exists(data)) << c.args;
        EXPECT_FALSE(std::filesystem::exists(dir / "data" / "rummy13")) << c.args;
    }
}

// What is not a regular file is refused before it is read (a FIFO would block for ever, a
// device never end), and a file past its size is refused unread.
TEST(GameBinary, ScriptsAndLogsThatAreNotRegularFilesOrTooLargeAreRefused) {
    const auto dir = testsupport::scratchDir();
    const std::string fifo = (dir / "log.fifo").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string big =
        tempFile("big.txt", std::string(eng::ScriptRunner::kMaxScriptBytes + 1, '#'));
    const std::string bigLog = tempFile("big.log", std::string((1 << 20) + 2, 'x'));
    const std::string tool = std::string(RUMMY_BINARY_DIR) + "/tools/rummy-tool replay ";
    const struct {
        std::string command;
        std::string says;
    } cases[] = {
        {"--headless --frames 1 --script /dev/zero",
         "/dev/zero: cannot open script: not a regular file"},
        {"--headless --frames 1 --script " + fifo, ": cannot open script: not a regular file"},
        {"--headless --frames 1 --script " + big, ": cannot open script: too large ("},
        {"--headless --frames 1 --replay " + fifo, ": not a regular file"},
        {"--headless --frames 1 --replay /dev/zero", ": not a regular file"},
        {"--headless --frames 1 --replay " + bigLog, ": too large ("},
        {"env " + tool + fifo, ": not a regular file"},
    };
    for (const auto& c : cases) {
        // A blocked read would end by the time-out, as a failure.
        const bool isTool = c.command.rfind("env ", 0) == 0;
        const auto r = run(
            "env timeout 20 " +
            (isTool ? c.command.substr(4) : std::string(RUMMY_BINARY_DIR) + "/rummy " + c.command));
        EXPECT_EQ(r.status, 2) << c.command << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.command << "\n" << r.out;
    }
}

TEST(GameBinary, AScriptStepThatCannotBeDoneNamesItsLine) {
    const struct {
        const char* script;
        int status;
        const char* message;
    } cases[] = {
        {"set-pref coin 5\nset-pref sound abc\n", 2,
         ":2: set-pref sound abc: expected a whole number for sound, found 'abc'"},
        {"screenshot /dev/full\n", 1, ":1: screenshot /dev/full: expected '/dev/full' written"},
    };
    for (const auto& c : cases) {
        const auto r = run("--headless --scene Dev --script " + tempFile("s.txt", c.script));
        EXPECT_EQ(r.status, c.status) << c.script << r.out;
        EXPECT_NE(r.out.find(c.message), std::string::npos) << r.out;
    }
}

// A table opened directly on a profile never used before starts from the first-start purse,
// name and sound, as the menu's way there would; a profile already set up keeps its own.
TEST(GameBinary, ATableOpenedDirectlyOnANewProfileHasTheFirstStartPurse) {
    const auto dir = testsupport::scratchDir() / "new-profile";
    const std::string table = " --headless --players 3 --data-dir " + dir.string() + " --script ";
    auto r = run(table + tempFile("first.txt",
                                  "wait-until Game/Player shown 10\n"
                                  "wait 1\n"
                                  "expect-pref coin 10000\n"
                                  "expect-pref sound 1\n"
                                  "expect-text Game/HUD/Purse/Coins \"$ 10 K\"\n"
                                  "expect-text Game/Player/Plate/Name \"Guest\"\n"
                                  "set-pref coin 777\n"));
    ASSERT_EQ(r.status, 0) << r.out;
    r = run(table +
            tempFile("again.txt", "wait-until Game/Player shown 10\nexpect-pref coin 777\n"));
    EXPECT_EQ(r.status, 0) << r.out;
}
