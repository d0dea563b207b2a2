/*
 * Turns the command-line words into an Options value and supplies the help text. Parsing is one
 * pass from left to right: flags set a field, and options with a value take the next word through
 * a shared lambda. Numbers are checked for leftover characters and range before they are stored,
 * and the first bad word ends the parse with a one-line error. Nothing is acted on here, not even
 * --help, which only sets a flag.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "rules/notation.h"
#include "services/key_map.h"

namespace rummy {

// The limits quoted here, such as 2 to 4 players and a speed of at most 1000, are written by hand,
// so change them together with the checks in parseOptions.
const char* usageText() {
    return "usage: rummy [options]\n"
           "  --headless        no window and silent audio; frames still render for screenshots\n"
           "  --seed N          seed the game's random generator (repeatable runs)\n"
           "  --data-dir DIR    keep preferences and saved files in DIR\n"
           "  --scene NAME      start in scene NAME\n"
           "  --speed K         run time K times faster (at most 1000)\n"
           "  --frames N        stop after N frames\n"
           "  --max-fps N       frames a second at most in a window (default 60, 0: no cap)\n"
           "  --script FILE     play a script of taps, drags, waits and checks\n"
           "  --now \"YYYY-MM-DD HH:MM:SS+HH:MM\"\n"
           "                    the device clock at start; it then runs with the frames\n"
           "  --players P       seats at the game table, 2 to 4 (with the opponents)\n"
           "  --stake S         coins per point at the game table, 1 or more\n"
           "  --autopilot       the player's seat plays itself\n"
           "  --verbose         print the game's diagnostic log lines (standard error)\n"
           "  --hand \"CARDS\"    deal the player these 13 cards (then its first draw, the joker)\n"
           "  --replay FILE     play a recorded game (a game log) back on the table; it pays\n"
           "                    and counts nothing\n"
           "  --help            this text\n";
}

std::string helpText(const std::vector<std::string>& scenes, const std::string& first) {
    std::string s = usageText();
    s += rummy::notationHelp();
    s += keyMapHelp();
    // The text ends in one space and each name brings its own, so the list is indented by two
    // spaces and its names are separated by one.
    s += "scenes for --scene (a plain start opens " + first + "):\n ";
    for (const std::string& name : scenes) s += " " + name;
    return s + "\n";
}

// `args` must not include the program's name, since parsing starts at index 0 and would refuse it
// as an unknown option. A repeated option overwrites the earlier value, and words after --help are
// still checked. `error` is written only on failure.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    // Takes `i` by reference and moves it onto the value, so the loop's own step then goes past
    // it. The result points into `args` and is not a copy. The next word is taken whatever it
    // looks like: in "--seed --headless" the second word becomes the seed's value and fails as a
    // number.
    auto value = [&](size_t& i, const std::string& name) -> const std::string* {
        if (i + 1 >= args.size()) {
            error = "missing value for " + name;
            return nullptr;
        }
        return &args[++i];
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--autopilot") {
            o.autopilot = true;
        } else if (a == "--max-fps") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            // strtol sets errno on overflow but does not clear it on success, so an older error
            // would make a good number look bad.
            errno = 0;
            const long n = std::strtol(v->c_str(), &end, 10);
            // An empty value needs its own test: strtol returns 0 with `end` at the terminator,
            // which would pass as 0, meaning no cap. For "60x" `end` stops at the x, so the value
            // is refused.
            if (v->empty() || *end || errno || n < 0 || n > 1000) {
                error = "bad value for --max-fps: '" + *v + "'";
                return std::nullopt;
            }
            o.maxFps = static_cast<int>(n);
        } else if (a == "--players" || a == "--stake") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            const long n = std::strtol(v->c_str(), &end, 10);
            const bool players = a == "--players";
            // The upper bounds also keep the later cast to int within range.
            const bool ok = !v->empty() && !*end && !errno &&
                            (players ? (n >= 2 && n <= 4) : (n >= 1 && n <= 1000000));
            if (!ok) {
                error = "bad value for " + a + ": '" + *v + "'";
                return std::nullopt;
            }
            (players ? o.players : o.stake) = static_cast<int>(n);
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--seed" || a == "--frames") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            errno = 0;
            const long long n = std::strtoll(v->c_str(), &end, 10);
            // Refusing negatives matters for both options: a seed of -1 would turn into a huge
            // unsigned number, and -1 frames is the default meaning no limit, which is had by
            // leaving the option out.
            if (v->empty() || *end || errno || n < 0) {
                error = "bad value for " + a + ": '" + *v + "'";
                return std::nullopt;
            }
            if (a == "--seed")
                o.seed = static_cast<uint64_t>(n);
            else
                o.frames = n;
        } else if (a == "--speed") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            char* end = nullptr;
            const float k = std::strtof(v->c_str(), &end);
            // Far past any use; a larger factor would carry the clock out of its range.
            constexpr float kMaxSpeed = 1000;
            // The isfinite test is needed because strtof accepts "nan", and both comparisons are
            // false for it. It also catches "inf" and numbers too large for a float, which is why
            // errno is not consulted here.
            if (v->empty() || *end || !std::isfinite(k) || k <= 0 || k > kMaxSpeed) {
                error = "bad value for --speed: '" + *v + "' (more than 0, at most 1000)";
                return std::nullopt;
            }
            o.speed = k;
        } else if (a == "--now") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            // The parse result goes straight into the optional field, so an empty one marks a bad
            // value; the half-filled Options is then dropped.
            o.now = eng::LocalDateTime::parse(*v);
            if (!o.now) {
                error = "bad value for --now: '" + *v + "' (YYYY-MM-DD HH:MM:SS+HH:MM)";
                return std::nullopt;
            }
        } else if (a == "--hand") {
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            // Kept as plain text; the cards are not parsed or checked at this point.
            o.hand = *v;
        } else if (a == "--data-dir" || a == "--scene" || a == "--script" || a == "--replay") {
            // The chain below picks the field to assign, and its last arm takes whatever the first
            // three did not name. An option added to this condition needs its own arm, or its
            // value would land in `replay`.
            const std::string* v = value(i, a);
            if (!v) return std::nullopt;
            (a == "--data-dir" ? o.dataDir
             : a == "--scene"  ? o.scene
             : a == "--script" ? o.script
                               : o.replay) = *v;
        } else {
            // Plain words without dashes end up here too, as there are no positional arguments.
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace rummy
