#pragma once
// A small text language that plays the game the way a person would, one command a line:
//
//   tap PATH                     press and release on the object's centre
//   drag PATH PATH | drag PATH X Y
//   key back | enter | backspace | left | right | up | down | space | tab | A..Z | ctrl+Z
//                                a key pressed (names in any case); enter is also typed
//   close-window                 the window's close button
//   type "TEXT"                  typed on the keyboard into the focused text field
//   drop-file PATH               a file dropped on the window
//   wait SECONDS                 engine seconds (game time, or real time while paused)
//   wait-until PATH shown|hidden [TIMEOUT]
//   expect-text PATH "TEXT"
//   expect-pref KEY VALUE
//   set-pref KEY VALUE
//   screenshot FILE
//   expect-texts-fit             every text that fits itself to its box (every keyed label) has
//                                its ink inside its box and its plate, as drawn now
//   background | foreground      the app is sent away and back (as when minimised, restored)
//   advance-clock DURATION       the device clock jumps ("90", "15m", "3h", "2d"); the app sees
//                                it when it rereads the clock, on coming back to the foreground
//   expect-clock "YYYY-MM-DD HH:MM:SS+HH:MM"   the app's local date and time, to the second
//   network on | off             the device's network connection comes and goes (as the app
//                                asks the device; no server is reached or blocked by it)
//   push "FROM" "TEXT"           a push message arrives in the device's local inbox
//   quit
//   # comment
//
// PATH names objects by their names joined with '/' from a scene root. A failing step stops the
// run with one line: where it was, what was expected and what was found.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/one_line.h"

namespace eng {

class Engine;
class Node;

class ScriptRunner {
public:
    struct Hooks {
        std::function<std::optional<std::string>(const std::string& key)> getPref;
        // Empty when written; otherwise what the key takes ("a whole number"), for the error.
        std::function<std::string(const std::string& key, const std::string& value)> setPref;
        std::function<bool(const std::string& file)> screenshot;
        std::function<void(bool on)> network;
        // The texts out of their place now, one line each (see engine/sdl/text_fit.h).
        std::function<std::vector<std::string>()> textsOutOfPlace;
        std::function<void(const std::string& from, const std::string& text)> push;
    };

    // Parses a script; false with error() set on a syntax error.
    bool parse(const std::string& text, const std::string& name = "script");
    // Reads a regular file of at most kMaxScriptBytes and parses it.
    bool load(const std::string& path);
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;
    void setHooks(Hooks h) { hooks_ = std::move(h); }

    // Failed: a check did not hold. Invalid: the script asks for what cannot be done as written
    // (a value of the wrong type for a preference), a mistake in the script itself.
    enum class Status { Running, Done, Failed, Quit, Invalid };
    // Call once before each engine step: performs the commands that need no frame, queues input,
    // and tells whether the run goes on.
    Status tick(Engine& e);
    // Runs the script to its end, stepping `frame` (which must step the engine) as needed.
    Status runToEnd(Engine& e, const std::function<void()>& frame, int maxFrames = 1 << 24);

    // One line, whatever the script or the screen echoed into it.
    std::string error() const { return oneLine(error_); }
    size_t commandCount() const { return commands_.size(); }

    // The centre of an object on screen, in world coordinates.
    static Vec2 screenPoint(const Node& n);
    // Shown: exists, active in the hierarchy and not faded out entirely.
    static bool isShown(const Node* n);

private:
    struct Command {
        int line = 0;
        std::string text;
        std::vector<std::string> args;
    };
    bool fail(const Command& c, const std::string& expected, const std::string& found);
    Status step(Engine& e, const Command& c);

    std::string name_;
    std::vector<Command> commands_;
    size_t pc_ = 0;
    Hooks hooks_;
    std::string error_;
    // State of the command in progress.
    bool busy_ = false;
    int phase_ = 0;
    double waitStart_ = 0;
    std::chrono::steady_clock::time_point wallStart_;
    Vec2 from_, to_;
};

}  // namespace eng
