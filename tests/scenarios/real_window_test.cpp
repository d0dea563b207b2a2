// The game in a real X11 window on a virtual display (Xvfb): a click on the menu's play button,
// sent through the X server like a mouse's, opens the card table. Skipped only when no virtual
// display can be started on this machine.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>

#include "../support/run_command.h"
#include "../support/temp_dir.h"

namespace {
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A virtual X display of our own for the length of a test. Display numbers 160 and up are
// ours, apart from anyone's desktop or other checks' displays.
class VirtualDisplay {
  public:
    VirtualDisplay() {
        if (testsupport::runCommand("command -v Xvfb").status != 0) return;
        for (int n = 160; n < 170 && pid_ <= 0; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const pid_t pid = ::fork();
            if (pid == 0) {
                const std::string d = ":" + std::to_string(n);
                ::execlp("Xvfb", "Xvfb", d.c_str(), "-screen", "0", "1280x720x24", "-nolisten",
                         "tcp", static_cast<char*>(nullptr));
                ::_exit(127);
            }
            if (pid < 0) return;
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100; ++i) {
                int status = 0;
                if (::waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up on this one
                if (fs::exists(socket)) {
                    pid_ = pid;
                    display_ = n;
                    break;
                }
                std::this_thread::sleep_for(100ms);
            }
            if (pid_ <= 0) {
                ::kill(pid, SIGTERM);
                ::waitpid(pid, nullptr, 0);
            }
        }
    }
    ~VirtualDisplay() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    bool ok() const { return pid_ > 0; }
    std::string name() const { return ":" + std::to_string(display_); }

  private:
    pid_t pid_ = -1;
    int display_ = -1;
};

// The menu's two-player play button, in window pixels from the top left (the window is
// 1280 x 720, the game's own logical size).
constexpr int kPlayX = 530, kPlayY = 720 - 446;

TEST(RealWindow, AClickOnThePlayButtonOpensTheTable) {
    VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no virtual X display could be started (Xvfb)";

    testsupport::TempDir dir;
    const std::string shot = dir.file("table.png");
    const std::string script = dir.file("window.txt");
    // Waits of 90 s of game time: 30 s of the clock at the run's three times the speed, for a
    // loaded machine whose frames come slowly.
    std::ofstream(script) << "wait-until MainMenu/Chooser/Row2/Play shown 90\n"
                             "wait-until Game/Table/stock shown 90\n"
                             "screenshot "
                          << shot << "\nquit\n";
    // The X11 and D-Bus libraries SDL loads for a window keep a little memory to the end; a
    // sanitizer build must not count that as ours.
    const std::string env = "env DISPLAY=" + display.name() +
                            " SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software"
                            " ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 ";
    auto game = std::async(std::launch::async, [&] {
        // Straight to the menu, at three times the speed: the loading scene and the overlay before
        // the table prove nothing about the window.
        return testsupport::runCommand(env + RUMMY_BINARY_DIR
                                       "/rummy --scene MainMenu --speed 3 --seed 3 --data-dir " +
                                       dir.file("data") + " --script " + script);
    });

    // Click once the window is there, again every 0.2 s until the game has gone to the table
    // (a click before the menu is up is lost, as a person's would be).
    const bool xdotool = testsupport::runCommand("command -v xdotool").status == 0;
    ASSERT_TRUE(xdotool) << "xdotool is needed to click in the window (scripts/install-deps.sh)";
    const std::string x = "env DISPLAY=" + display.name() + " xdotool ";
    std::string window;
    for (int i = 0; i < 300 && game.wait_for(200ms) != std::future_status::ready; ++i) {
        if (window.empty()) {
            auto r = testsupport::runCommand(x + "search --onlyvisible --name Rummy");
            if (r.status == 0 && !r.out.empty()) window = r.out.substr(0, r.out.find('\n'));
            continue;
        }
        testsupport::runCommand(x + "mousemove --window " + window + " " + std::to_string(kPlayX) +
                                " " + std::to_string(kPlayY) + " click 1");
    }
    const auto r = game.get();
    EXPECT_FALSE(window.empty()) << "no window named Rummy appeared\n" << r.out;
    EXPECT_EQ(r.status, 0) << r.out;
    ASSERT_TRUE(fs::exists(shot)) << r.out;
    EXPECT_GT(fs::file_size(shot), 100000u);  // a whole table, not an empty frame
}

// A player sees only what concerns them: no lines of the sound library when there is no sound
// card, none of a desktop session's when there is none (they go to the log), and without a
// display the one line that says so.
TEST(RealWindow, AStartWithoutSoundOrSessionPrintsNothingOfTheLibraries) {
    testsupport::TempDir dir;
    const std::string game = RUMMY_BINARY_DIR "/rummy --data-dir " + dir.file("data");
    auto r = testsupport::runCommand(
        "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER " + game);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out,
              "rummy: no display to open a window on (DISPLAY is not set or cannot be reached); "
              "run with --headless to play without a window\n");

    VirtualDisplay display;
    if (!display.ok()) GTEST_SKIP() << "no virtual X display could be started (Xvfb)";
    const std::string script = dir.file("quit.txt");
    std::ofstream(script) << "wait-until MainMenu/Chooser/Row2/Play shown 30\nquit\n";
    r = testsupport::runCommand("env -u XDG_RUNTIME_DIR -u SDL_AUDIODRIVER -u SDL_VIDEODRIVER "
                                "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 DISPLAY=" +
                                display.name() + " " + game + " --script " + script);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
}

}  // namespace
