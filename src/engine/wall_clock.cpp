/*
 * Converts between calendar dates and Unix seconds, and keeps one process-wide clock in `g`.
 * Either start call resets that state, and unixTime() starts the clock from the system if nobody
 * has. The time read is the system clock, or the start moment plus the advanced frames, with the
 * applied jumps added. A jump waits in `pending` until resync() moves it over.
 */
#include "engine/wall_clock.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace eng {
namespace {

// Days since 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's algorithms).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count with the year before, so a leap day is the last day of the
    // counted year.
    y -= m <= 2;
    // An era is 400 years. Division rounds toward zero, so negative years are shifted first to
    // round down.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1970-01-01 gives era 4, yoe 369, doy 306 and doe 135080: 584388 + 135080 - 719468 = 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The leap days come out before the division by 365, so the last day of a leap year does not
    // spill into the next.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (m <= 2));
}

int daysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// Rounds down where `/` rounds toward zero: -1 by 86400 gives -1, so the second before 1970 falls
// on the day before.
int64_t floorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The only reads of the system clock in the game.
double systemUnixTime() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

int systemOffsetMinutes() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

struct State {
    bool followFrames = false;
    bool started = false;
    double base = 0;     // the moment the clock started (frames mode)
    double elapsed = 0;  // frame time since
    double applied = 0;  // device clock jumps the app has seen
    double pending = 0;  // and those it has not seen yet
    int offsetMinutes = 0;
};
State g;

// A read before any start call gets the system's time, not the 1970 of an empty State.
void ensureStarted() {
    if (!g.started) WallClock::startFromSystem(false);
}

}  // namespace

std::optional<double> parseDuration(std::string_view text) {
    if (text.empty()) return std::nullopt;
    double unit = 1;
    switch (text.back()) {
        case 's':
            unit = 1;
            break;
        case 'm':
            unit = 60;
            break;
        case 'h':
            unit = 3600;
            break;
        case 'd':
            unit = 86400;
            break;
        default:
            unit = 0;
            break;
    }
    // Zero marks a last character that is no unit letter. It stays in the text, so "90" reads as
    // seconds while "90x" fails below.
    if (unit != 0)
        text.remove_suffix(1);
    else
        unit = 1;
    const std::string s(text);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // The number must fill the whole string: "1.5h" gives 5400, while a bare "h" leaves nothing to
    // read and is refused.
    if (s.empty() || !end || *end != 0 || !std::isfinite(v) || v < 0) return std::nullopt;
    return v * unit;
}

std::optional<LocalDateTime> LocalDateTime::parse(std::string_view text) {
    const std::string s(text);
    LocalDateTime t;
    char sep = 0, sign = 0;
    int oh = 0, om = 0, used = 0;
    // %n stores how many characters were read and is not counted among the seven fields; the
    // offset is parsed from there on.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &t.year, &t.month, &t.day, &sep,
                    &t.hour, &t.minute, &t.second, &used) != 7 ||
        (sep != ' ' && sep != 'T'))
        return std::nullopt;
    const std::string rest = s.substr(static_cast<size_t>(used));
    if (rest == "Z") {
        t.offsetMinutes = 0;
    } else {
        // The offset must be exactly six characters, sign included: "+05:30" gives 330 minutes and
        // "+5:30" is refused.
        int used2 = 0;
        if (std::sscanf(rest.c_str(), "%c%2d:%2d%n", &sign, &oh, &om, &used2) != 3 ||
            used2 != static_cast<int>(rest.size()) || rest.size() != 6 ||
            (sign != '+' && sign != '-'))
            return std::nullopt;
        if (oh > 14 || om > 59) return std::nullopt;
        t.offsetMinutes = (sign == '-' ? -1 : 1) * (oh * 60 + om);
    }
    // The month is tested before the day because daysInMonth() uses it as an array index.
    if (t.year < 1970 || t.year > 9999 || t.month < 1 || t.month > 12 || t.day < 1 ||
        t.day > daysInMonth(t.year, t.month) || t.hour > 23 || t.minute > 59 || t.second > 59 ||
        t.hour < 0 || t.minute < 0 || t.second < 0)
        return std::nullopt;
    return t;
}

std::string LocalDateTime::text() const {
    char buf[40];
    const int off = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d%c%02d:%02d", year, month, day,
                  hour, minute, second, offsetMinutes < 0 ? '-' : '+', off / 60, off % 60);
    return buf;
}

int64_t LocalDateTime::dayNumber() const {
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
}

int64_t LocalDateTime::unixSeconds() const {
    // The offset is local minus UTC, so it is taken away: 05:30:00+05:30 on 1970-01-01 is second
    // 0.
    return dayNumber() * 86400 + hour * 3600 + minute * 60 + second - offsetMinutes * 60;
}

LocalDateTime LocalDateTime::fromUnix(int64_t unixSeconds, int offsetMinutes) {
    const int64_t local = unixSeconds + offsetMinutes * 60;
    // Rounding down keeps `secs` within 0 to 86399 before 1970 too: local second -1 is day -1 at
    // 23:59:59.
    const int64_t days = floorDiv(local, 86400);
    const int64_t secs = local - days * 86400;
    LocalDateTime t;
    civilFromDays(days, t.year, t.month, t.day);
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    t.offsetMinutes = offsetMinutes;
    return t;
}

void WallClock::start(const LocalDateTime& t) {
    // A restart also forgets the elapsed frames and the jumps, both applied and pending.
    g = State{};
    g.started = true;
    g.followFrames = true;
    g.base = static_cast<double>(t.unixSeconds());
    g.offsetMinutes = t.offsetMinutes;
}

void WallClock::startFromSystem(bool followFrames) {
    g = State{};
    g.started = true;
    g.followFrames = followFrames;
    g.base = systemUnixTime();
    g.offsetMinutes = systemOffsetMinutes();
}

double WallClock::unixTime() {
    ensureStarted();
    // A clock pushed far (a huge jump, frames at a huge speed) stays a date every reader can
    // turn into whole seconds, ticks or microseconds: years 1970 to 9999.
    constexpr double kLast = 253402300799.0;  // 9999-12-31 23:59:59 UTC
    const double t = (g.followFrames ? g.base + g.elapsed : systemUnixTime()) + g.applied;
    // NaN is caught first, since clamp would hand it through.
    return std::isnan(t) ? 0.0 : std::clamp(t, 0.0, kLast);
}

LocalDateTime WallClock::now() {
    const double t = unixTime();
    return LocalDateTime::fromUnix(static_cast<int64_t>(std::floor(t)), g.offsetMinutes);
}

void WallClock::advance(double seconds) {
    // Frames are summed in both modes, but unixTime() reads the sum only when the clock follows
    // frames. Zero, negative and NaN durations add nothing.
    if (seconds > 0) g.elapsed += seconds;
}

void WallClock::jump(double seconds) {
    ensureStarted();
    // Jumps before one resync add up, and a negative one moves the clock back.
    g.pending += seconds;
}

void WallClock::resync() {
    ensureStarted();
    g.applied += g.pending;
    g.pending = 0;
    // A clock that follows the system takes up a changed time zone here; one that follows frames
    // keeps the offset it started with.
    if (!g.followFrames) g.offsetMinutes = systemOffsetMinutes();
}

double WallClock::pendingJump() {
    return g.pending;
}

}  // namespace eng
