/*
 * Turns a script into a list of checked commands and plays them against the engine. parse()
 * refuses unknown commands and wrong arguments before anything runs, so step() can read the
 * arguments without testing them again. tick() calls step() for the command at pc_ and moves on
 * until one sets busy_, which means it needs another frame; phase_ holds how far that command has
 * come. Input goes through the engine's Input, and preferences, pictures and the like through
 * hooks, where a missing hook fails the command that needs it. fail() puts the message for the
 * first failing step into error_.
 */
#include "engine/script.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/read_file.h"
#include "engine/wall_clock.h"

namespace eng {
namespace {

// Splits a line into words; a double-quoted word may hold spaces (and \" and \\).
bool tokenize(const std::string& line, std::vector<std::string>& out, std::string& err) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) break;
        std::string w;
        // A quote opens a quoted word only at the word's start, and the closing quote ends the
        // word: ab"c d" gives the words ab"c and d", while "" gives an empty word.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char c = line[i++];
                // The character after a backslash is taken as it is, so \n in quotes is the letter
                // n and not a line break. Outside quotes a backslash is an ordinary character.
                if (c == '\\' && i < line.size()) {
                    w += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    w += c;
                }
            }
            if (!closed) {
                err = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out.push_back(std::move(w));
    }
    return true;
}

bool toFloat(const std::string& s, float& v) {
    char* end = nullptr;
    v = std::strtof(s.c_str(), &end);
    // The whole word must be a finite number: "1.5s", "", "nan" and "1e40" (too large for a float)
    // are refused.
    return end && *end == 0 && !s.empty() && std::isfinite(v);
}

// Seconds that wait-until allows when the script gives no timeout.
constexpr double kDefaultTimeout = 10;
// Pointer moves in one drag, one a frame.
constexpr int kDragFrames = 12;

// The object's own label wins over one in its children, so a script can name a button and check
// the caption below it.
const Label* findLabel(const Node* n) {
    if (!n) return nullptr;
    if (auto* l = n->get<Label>()) return l;
    return n->getInChildren<Label>(true);
}

double engineSeconds(Engine& e) { return Time::realtimeSinceStartup(); }

}  // namespace

bool ScriptRunner::load(const std::string& path) {
    std::string why;
    const std::optional<std::string> text = readRegularFile(path, kMaxScriptBytes, why);
    if (!text) {
        // This compares with the exact wording readRegularFile() gives for a folder; if that
        // wording changes, the general message is used instead.
        error_ = path + (why == "a folder, not a file" ? ": a folder, not a script"
                                                      : ": cannot open script: " + why);
        return false;
    }
    return parse(*text, path);
}

// Replaces the commands loaded before and starts again at the first. After a syntax error the list
// holds the commands above the bad line, so a false result must stop the caller from running it.
bool ScriptRunner::parse(const std::string& text, const std::string& name) {
    name_ = name;
    commands_.clear();
    pc_ = 0;
    std::istringstream in(text);
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines count too, so the number in an error is the line an editor
        // shows.
        ++no;
        // getline() leaves the \r of a Windows line end, which would otherwise become part of the
        // last word.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        // '#' starts a comment only as the first character of a line; in "tap A # note" the extra
        // words are arguments and the line is refused. Past this test the line has at least one
        // word, which args[0] and size() - 1 below rely on.
        if (first == std::string::npos || line[first] == '#') continue;
        Command c;
        c.line = no;
        c.text = line.substr(first);
        std::string err;
        if (!tokenize(line, c.args, err)) {
            error_ = name + ":" + std::to_string(no) + ": " + c.text + ": " + err;
            return false;
        }
        const std::string& op = c.args[0];
        // The command's own name is not counted: "drag A 10 20" has n == 3.
        const size_t n = c.args.size() - 1;
        float f;
        KeyPress key;
        bool ok = true;
        // These checks are what step() depends on: it indexes args, ignores toFloat()'s result and
        // dereferences parsed durations and dates. A command whose form changes must change in
        // both places. In each test the count comes first, so that a short line is never indexed
        // past its end.
        if (op == "tap") ok = n == 1;
        else if (op == "drag") ok = n == 2 || (n == 3 && toFloat(c.args[2], f) && toFloat(c.args[3], f));
        else if (op == "key")
            ok = n == 1 && (c.args[1] == "back" || c.args[1] == "backspace" || parseKeyName(c.args[1], key));
        else if (op == "close-window") ok = n == 0;
        else if (op == "type" || op == "drop-file") ok = n == 1;
        else if (op == "wait") ok = n == 1 && toFloat(c.args[1], f) && f >= 0;
        else if (op == "wait-until")
            ok = (n == 2 || (n == 3 && toFloat(c.args[3], f))) && (c.args[2] == "shown" || c.args[2] == "hidden");
        else if (op == "expect-text" || op == "expect-pref" || op == "set-pref") ok = n == 2;
        else if (op == "screenshot") ok = n == 1;
        else if (op == "quit" || op == "background" || op == "foreground" ||
                 op == "expect-texts-fit")
            ok = n == 0;
        else if (op == "advance-clock") ok = n == 1 && parseDuration(c.args[1]).has_value();
        else if (op == "expect-clock") ok = n == 1 && LocalDateTime::parse(c.args[1]).has_value();
        else if (op == "network") ok = n == 1 && (c.args[1] == "on" || c.args[1] == "off");
        else if (op == "push") ok = n == 2;
        else {
            error_ = name + ":" + std::to_string(no) + ": " + c.text + ": unknown command '" + op + "'";
            return false;
        }
        if (!ok) {
            error_ = name + ":" + std::to_string(no) + ": " + c.text + ": wrong arguments for '" + op + "'";
            return false;
        }
        commands_.push_back(std::move(c));
    }
    return true;
}

Vec2 ScriptRunner::screenPoint(const Node& n) {
    const Vec3 p = n.position();
    return {p.x, p.y};
}

// A destroyed object still waiting for removal counts as hidden. One enabled CanvasGroup at alpha
// 0 or less, on the object or any ancestor, hides it; alphas are not multiplied, so two nested
// groups at 0.5 leave it shown, and a disabled group has no say.
bool ScriptRunner::isShown(const Node* n) {
    if (!n || !n->activeInHierarchy() || n->pendingDestroy()) return false;
    for (const Node* p = n; p; p = p->parent())
        if (auto* g = p->get<CanvasGroup>(); g && g->enabled() && g->alpha <= 0) return false;
    return true;
}

// Writes a message such as: script:3: expect-text A "x": expected "x", found "y". Callers put it
// before a comma and return the Status that follows, so its false is not used there.
bool ScriptRunner::fail(const Command& c, const std::string& expected, const std::string& found) {
    error_ = name_ + ":" + std::to_string(c.line) + ": " + c.text + ": expected " + expected + ", found " + found;
    return false;
}

ScriptRunner::Status ScriptRunner::tick(Engine& e) {
    // Commands that need no frame run back to back; the first that needs frames stops the tick.
    while (pc_ < commands_.size()) {
        Status s = step(e, commands_[pc_]);
        // pc_ stays on the command that ended the run, so after quit a further tick() answers Quit
        // again.
        if (s == Status::Failed || s == Status::Quit || s == Status::Invalid) return s;
        // step() returns Running both for a finished command and for one that needs more frames;
        // busy_ tells them apart. Commands that need no frame leave busy_ alone, so one that sets
        // it must clear it when done, or the commands after it would be held up.
        if (busy_) return Status::Running;
        ++pc_;
        phase_ = 0;
    }
    return Status::Done;
}

ScriptRunner::Status ScriptRunner::step(Engine& e, const Command& c) {
    const std::string& op = c.args[0];
    Input& in = e.input();
    if (op == "tap") {
        if (phase_ == 0) {
            // The target is looked up when the tap's turn comes, not at parse time, so it may be
            // an object that earlier commands brought up.
            Node* n = e.findPath(c.args[1]);
            if (!isShown(n)) return fail(c, "'" + c.args[1] + "' shown", n ? "it hidden" : "no such object"), Status::Failed;
            const Vec2 p = screenPoint(*n);
            in.pointerDown(p);
            in.pointerUp(p);
            busy_ = true;
            phase_ = 1;
            return Status::Running;
        }
        busy_ = false;  // the tap went through in the frame just stepped
        return Status::Running;
    }
    if (op == "drag") {
        if (phase_ == 0) {
            Node* n = e.findPath(c.args[1]);
            if (!isShown(n)) return fail(c, "'" + c.args[1] + "' shown", n ? "it hidden" : "no such object"), Status::Failed;
            // Both ends are read once, at the start; the drag does not follow objects that move
            // meanwhile.
            from_ = screenPoint(*n);
            // Four words, with the command's name, mean the X Y form. The numbers are used as they
            // stand, in the same coordinates as screenPoint().
            if (c.args.size() == 4) {
                float x, y;
                toFloat(c.args[2], x);
                toFloat(c.args[3], y);
                to_ = {x, y};
            } else {
                Node* t = e.findPath(c.args[2]);
                if (!isShown(t)) return fail(c, "'" + c.args[2] + "' shown", t ? "it hidden" : "no such object"), Status::Failed;
                to_ = screenPoint(*t);
            }
            in.pointerDown(from_);
            busy_ = true;
            phase_ = 1;
            return Status::Running;
        }
        if (phase_ <= kDragFrames) {
            // phase_ runs from 1 to 12, so t goes from 1/12 to exactly 1: a drag from x = 0 to x =
            // 120 moves to 10, 20 and so on up to 120. The cast keeps this from being a
            // whole-number division, which would give 0 until the last step.
            const float t = float(phase_) / kDragFrames;
            in.pointerMove(from_ + (to_ - from_) * t);
            // The release comes in the same frame as the last move, at the target; the next call
            // finds phase_ at 13 and ends the command.
            if (phase_ == kDragFrames) in.pointerUp(to_);
            ++phase_;
            return Status::Running;
        }
        busy_ = false;
        return Status::Running;
    }
    if (op == "key" || op == "close-window" || op == "type" || op == "drop-file") {
        if (phase_ == 0) {
            if (op == "close-window") {
                in.closeRequest();
            } else if (op == "type") {
                in.typeText(c.args[1]);
            } else if (op == "drop-file") {
                in.dropFile(c.args[1]);
            } else if (c.args[1] == "backspace") {
                in.backspace();
            } else if (c.args[1] == "back") {
                in.backKey();  // pressed and released
                in.backKeyUp();
            } else if (KeyPress k; parseKeyName(c.args[1], k)) {
                // Enter is both a typed line end and a play key, as the platform reports it.
                if (k.key == Key::Enter && !k.ctrl) in.enter();
                in.keyPress(k);
            }
            busy_ = true;
            phase_ = 1;
            return Status::Running;
        }
        busy_ = false;
        return Status::Running;
    }
    if (op == "background" || op == "foreground") {
        // Through input, as the platform's events come; the next command waits a frame.
        if (phase_ == 0) {
            op == "background" ? in.background() : in.foreground();
            busy_ = true;
            phase_ = 1;
            return Status::Running;
        }
        busy_ = false;
        return Status::Running;
    }
    if (op == "advance-clock") {
        WallClock::jump(*parseDuration(c.args[1]));
        return Status::Running;
    }
    if (op == "expect-clock") {
        const std::string now = WallClock::now().text();
        // The expected time is parsed and written out again, so both sides of the comparison have
        // the form that text() gives.
        if (now != LocalDateTime::parse(c.args[1])->text()) return fail(c, c.args[1], now), Status::Failed;
        return Status::Running;
    }
    if (op == "wait") {
        float secs;
        toFloat(c.args[1], secs);
        if (phase_ == 0) {
            waitStart_ = engineSeconds(e);
            phase_ = 1;
        }
        // The small margin keeps a rounding error in the subtraction from costing one more frame.
        // "wait 0" is over in the tick that starts it, as 0 is not below -0.000001.
        busy_ = engineSeconds(e) - waitStart_ < secs - 1e-6;
        return Status::Running;
    }
    if (op == "wait-until") {
        float timeout = kDefaultTimeout;
        if (c.args.size() == 4) toFloat(c.args[3], timeout);
        if (phase_ == 0) {
            waitStart_ = engineSeconds(e);
            wallStart_ = std::chrono::steady_clock::now();
            phase_ = 1;
        }
        Node* n = e.findPath(c.args[1]);
        const bool want = c.args[2] == "shown";
        // Tested before the timeout, so a change in the last frame still counts and even a timeout
        // of 0 gets one look. An object that does not exist counts as hidden and satisfies
        // "hidden".
        if (isShown(n) == want) {
            busy_ = false;
            return Status::Running;
        }
        if (engineSeconds(e) - waitStart_ >= timeout) {
            // Headless frames can spend the game's seconds in a few milliseconds, before work
            // off the main thread (a picture decoded, a download) is done: the wait goes on at
            // the pace of real time until as many real seconds have passed.
            const std::chrono::duration<double> wall =
                std::chrono::steady_clock::now() - wallStart_;
            if (wall.count() < timeout) {
                // Keeps fast frames from spinning through the rest of the wait and using up the
                // frames runToEnd() allows: 10 real seconds take at most about 625 such frames.
                std::this_thread::sleep_for(std::chrono::milliseconds(16));
                busy_ = true;
                return Status::Running;
            }
            busy_ = false;
            fail(c, "'" + c.args[1] + "' " + c.args[2] + " within " + c.args.back() + " s",
                 n ? (want ? "it hidden" : "it shown") : "no such object");
            return Status::Failed;
        }
        busy_ = true;
        return Status::Running;
    }
    if (op == "expect-text") {
        Node* n = e.findPath(c.args[1]);
        const Label* l = findLabel(n);
        if (!l) return fail(c, "a text at '" + c.args[1] + "'", n ? "an object without text" : "no such object"), Status::Failed;
        // The text must match exactly, spaces and case included. Whether the object is shown is
        // not asked here.
        if (l->text() != c.args[2]) return fail(c, "\"" + c.args[2] + "\"", "\"" + l->text() + "\""), Status::Failed;
        return Status::Running;
    }
    if (op == "expect-pref") {
        if (!hooks_.getPref) return fail(c, "a preference store", "none"), Status::Failed;
        auto v = hooks_.getPref(c.args[1]);
        const std::string found = v ? *v : "(not set)";
        bool same = v && *v == c.args[2];
        float a, b;
        // Values that differ as text still match if both are numbers less than 0.0001 apart, so
        // "0.5" equals "0.50". A key that is not set matches nothing, not even the words "(not
        // set)".
        if (!same && v && toFloat(*v, a) && toFloat(c.args[2], b)) same = std::fabs(a - b) < 1e-4f;
        if (!same) return fail(c, c.args[1] + " = " + c.args[2], found), Status::Failed;
        return Status::Running;
    }
    if (op == "set-pref") {
        if (!hooks_.setPref) return fail(c, "a preference store", "none"), Status::Failed;
        const std::string wanted = hooks_.setPref(c.args[1], c.args[2]);
        if (!wanted.empty())
            return fail(c, wanted + " for " + c.args[1], "'" + c.args[2] + "'"), Status::Invalid;
        return Status::Running;
    }
    if (op == "screenshot") {
        if (!hooks_.screenshot) return fail(c, "a renderer", "none"), Status::Failed;
        // A picture into a folder not made yet makes it, as saving a file anywhere else would.
        const std::filesystem::path folder = std::filesystem::path(c.args[1]).parent_path();
        std::error_code ec;
        // A bare file name has no parent folder, so there is nothing to make. A folder that
        // already exists is no error, and passing `ec` brings failures back as a message instead
        // of an exception.
        if (!folder.empty()) std::filesystem::create_directories(folder, ec);
        if (ec) return fail(c, "folder '" + folder.string() + "' made", ec.message()), Status::Failed;
        if (!hooks_.screenshot(c.args[1])) return fail(c, "'" + c.args[1] + "' written", "an error"), Status::Failed;
        return Status::Running;
    }
    if (op == "expect-texts-fit") {
        if (!hooks_.textsOutOfPlace) return fail(c, "a renderer", "none"), Status::Failed;
        const std::vector<std::string> out = hooks_.textsOutOfPlace();
        if (out.empty()) return Status::Running;
        // Every text at fault is listed, not just the first, as in: 2 out of place: A; B.
        std::string found = std::to_string(out.size()) + " out of place: " + out.front();
        for (size_t i = 1; i < out.size(); ++i) found += "; " + out[i];
        return fail(c, "every text inside its box and plate", found), Status::Failed;
    }
    if (op == "network") {
        if (!hooks_.network) return fail(c, "a network switch", "none"), Status::Failed;
        // parse() lets only "on" and "off" through, so whatever is not "on" here is "off".
        hooks_.network(c.args[1] == "on");
        return Status::Running;
    }
    if (op == "push") {
        if (!hooks_.push) return fail(c, "a push inbox", "none"), Status::Failed;
        hooks_.push(c.args[1], c.args[2]);
        return Status::Running;
    }
    if (op == "quit") return Status::Quit;
    // Each command parse() accepts has its branch above. One added to parse() alone would end up
    // here and pass without doing anything.
    return Status::Running;
}

// tick() comes before each frame so that the input it queues is there when the engine steps. The
// end is noticed by the tick after the last frame: a script with a single tap steps one frame but
// needs maxFrames of at least 2.
ScriptRunner::Status ScriptRunner::runToEnd(Engine& e, const std::function<void()>& frame, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        Status s = tick(e);
        if (s != Status::Running) return s;
        frame();
    }
    error_ = name_ + ": ran past " + std::to_string(maxFrames) + " frames";
    return Status::Failed;
}

}  // namespace eng
