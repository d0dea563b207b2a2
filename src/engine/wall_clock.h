#pragma once
// The device's local date and time: the one place the game reads the system clock.
//
// A run started with `--now "YYYY-MM-DD HH:MM:SS+HH:MM"` (and every headless run) keeps its own
// clock: it starts at that moment and advances with the engine's unscaled frame durations, so a
// headless minute takes a fraction of a second and comes out the same every run. A windowed run
// without `--now` follows the system clock.
//
// A jump of the device clock (time passing while the app is away, `advance-clock` in a script)
// is seen where a phone app sees it: when the app reads the device clock again on coming back to
// the foreground (Engine::applicationPause). Until then readers keep the time they had, moving
// with the frames. Real-time waits never see jumps: they count frame time.
//
// Readers: WallClock::now() for the local date and time, unixTime() for comparing moments
// (a chest's "ready at"), today() for "a new day" checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

struct LocalDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int offsetMinutes = 0;  // local time minus UTC

    // "YYYY-MM-DD HH:MM:SS+HH:MM"; also "Z" for +00:00. Nothing when malformed or out of range.
    static std::optional<LocalDateTime> parse(std::string_view text);
    std::string text() const;
    // Seconds since 1970-01-01 00:00:00 UTC.
    int64_t unixSeconds() const;
    // The local date and time of moment `unixSeconds` at `offsetMinutes` from UTC.
    static LocalDateTime fromUnix(int64_t unixSeconds, int offsetMinutes);
    // Days since 1970-01-01 of the local date (a new local day is a new number).
    int64_t dayNumber() const;
    bool operator==(const LocalDateTime&) const = default;
};

// "90", "90s", "15m", "3h", "2d" in seconds; nothing when malformed or negative.
std::optional<double> parseDuration(std::string_view text);

class WallClock {
  public:
    // Starts the clock at `t` and lets only frames and jumps move it.
    static void start(const LocalDateTime& t);
    // Starts it at the system's time; `followFrames` keeps it moving with frames from then on
    // (headless), otherwise it follows the system clock (a window).
    static void startFromSystem(bool followFrames);

    static LocalDateTime now();
    // Seconds since 1970 UTC, with the fraction.
    static double unixTime();
    static int64_t today() { return now().dayNumber(); }

    // The engine's unscaled frame duration (Engine::step).
    static void advance(double seconds);
    // The device clock jumps by `seconds`; readers see it after the next resync().
    static void jump(double seconds);
    // The app reads the device clock again (coming back to the foreground).
    static void resync();
    static double pendingJump();
};

}  // namespace eng
