#pragma once
// Command-line options of the game binary.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/wall_clock.h"

namespace rummy {

struct Options {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::string dataDir;
    std::string scene;
    float speed = 1;
    long long frames = -1;  // stop after this many frames (-1: run until quit)
    // Frames a second at most in a window (0: as fast as the machine goes). Headless runs
    // always step as fast as they can.
    int maxFps = 60;
    std::string script;
    // The device's local date and time at start; the clock then runs with the frames.
    std::optional<eng::LocalDateTime> now;
    bool help = false;
    // The diagnostic log lines go to standard error; without it they are kept quiet.
    bool verbose = false;
    // The game table: seats (2 to 4) and stake, until the table chooser sets them.
    std::optional<int> players;
    std::optional<int> stake;
    // The player's seat plays itself (scripted checks, the soak, the simulator).
    bool autopilot = false;
    // The player's dealt cards for the first game, then optionally its first stock card and
    // the joker (scripted checks): "2C 3C 4C ...".
    std::string hand;
    // A game log to play back on the table instead of the menu.
    std::string replay;
};

// Parses argv; on a bad option returns nothing and sets `error` to one line naming it.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
const char* usageText();
// The whole --help text: the options, how cards are written, and the scenes to start in.
std::string helpText(const std::vector<std::string>& scenes, const std::string& first);

}  // namespace rummy
