#include "engine/wall_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/frame_time.h"
#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/script.h"

using namespace eng;

namespace {
using testsupport::kDt;

// Dereferences the result unchecked, so the text must be one that parse() accepts.
LocalDateTime at(const char* text) {
    return *LocalDateTime::parse(text);
}

// Sets the caller's flag once two real-time seconds have passed; the flag has to outlive the
// routine.
struct Waiter : Behaviour {
    bool* done;
    explicit Waiter(bool* d) : done(d) {}
    void start() override { startRoutine(wait()); }
    Routine wait() {
        co_await realtimeSeconds(2);
        *done = true;
    }
};
}  // namespace

TEST(LocalDateTime, ParsesOnlyRealMomentsWithAnOffset) {
    struct Case {
        const char* in;
        const char* out;  // nullptr: refused
    };
    // Input may use a T or a space and write Z for a zero offset, while text() gives back one
    // form, with a space and +00:00.
    const Case cases[] = {
        {"2026-12-31 23:59:30+05:30", "2026-12-31 23:59:30+05:30"},
        {"2024-02-29T00:00:00Z", "2024-02-29 00:00:00+00:00"},
        {"2026-06-01 08:15:00-07:00", "2026-06-01 08:15:00-07:00"},
        {"2025-02-29 00:00:00+00:00", nullptr},  // not a leap year
        {"2026-13-01 00:00:00+00:00", nullptr},
        {"2026-12-31 24:00:00+00:00", nullptr},
        {"2026-12-31 23:60:00+00:00", nullptr},
        {"2026-12-31 23:59:30", nullptr},  // the offset is part of a device time
        {"2026-12-31 23:59:30+5:30", nullptr},
        {"2026-12-31 23:59:30+15:00", nullptr},
        {"2026-12-31 23:59:30+05:30 ", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        const auto t = LocalDateTime::parse(c.in);
        ASSERT_EQ(t.has_value(), c.out != nullptr);
        if (t) EXPECT_EQ(t->text(), c.out);
    }
}

TEST(LocalDateTime, UnixSecondsRoundTripAcrossDaysYearsAndOffsets) {
    // Half past five at +05:30 is midnight UTC, the start of Unix time.
    EXPECT_EQ(at("1970-01-01 05:30:00+05:30").unixSeconds(), 0);
    EXPECT_EQ(at("2000-03-01 00:00:00Z").unixSeconds(), 951868800);
    for (const char* text : {"2024-02-29 23:59:59+05:30", "2026-12-31 23:59:30-11:00",
                             "2100-03-01 00:00:00+14:00", "1970-01-01 00:00:00+01:00"}) {
        const LocalDateTime t = at(text);
        EXPECT_EQ(LocalDateTime::fromUnix(t.unixSeconds(), t.offsetMinutes), t) << text;
    }
    // The same moment is a different local day on either side of the world.
    const int64_t m = at("2026-12-31 20:00:00Z").unixSeconds();
    // 20:00 UTC is 01:30 the next day at +330 minutes, but 15:00 the same day at -300.
    EXPECT_EQ(LocalDateTime::fromUnix(m, 330).dayNumber(),
              LocalDateTime::fromUnix(m, -300).dayNumber() + 1);
}

TEST(WallClock, RunsWithUnscaledFrameTimeAcrossMidnight) {
    WallClock::start(at("2026-12-31 23:59:30+05:30"));
    Engine e;
    const int64_t day = WallClock::today();
    Time::setTimeScale(0);  // a paused game: the device clock still runs
    // 2400 frames of 1/60 s make 40 s, which takes 23:59:30 to 00:00:10.
    for (int i = 0; i < 40 * 60; ++i) e.step(kDt);
    EXPECT_EQ(WallClock::now().text(), "2027-01-01 00:00:10+05:30");
    EXPECT_EQ(WallClock::today(), day + 1);
    EXPECT_EQ(Time::time(), 0);
}

TEST(WallClock, ScriptJumpIsSeenOnlyAfterForeground) {
    WallClock::start(at("2026-05-10 09:00:00+05:30"));
    Engine e;
    std::vector<std::string> onPause;
    auto sub = e.applicationPause.subscribe([&](bool paused) {
        onPause.push_back((paused ? "away " : "back ") + WallClock::now().text());
    });
    // A real-time wait started before the jump ends after its own 2 s of frames.
    bool waited = false;
    e.sceneRoot().addChild("W")->add<Waiter>(&waited);
    ScriptRunner s;
    // Neither jump shows in the clock at first: after 3h and a wait of 1 s it reads 09:00:01.
    // Going to the foreground applies both, and 3 h + 24 h = 27 h later it is 12:00:01 the next
    // day.
    ASSERT_TRUE(
        s.parse("advance-clock 3h\n"
                "wait 1\n"
                "expect-clock \"2026-05-10 09:00:01+05:30\"\n"
                "background\n"
                "advance-clock 1d\n"
                "wait 0.5\n"
                "expect-clock \"2026-05-10 09:00:01+05:30\"\n"
                "foreground\n"
                "expect-clock \"2026-05-11 12:00:01+05:30\"\n"))
        << s.error();
    EXPECT_EQ(s.runToEnd(e, [&] { e.step(kDt); }), ScriptRunner::Status::Done) << s.error();
    ASSERT_EQ(onPause.size(), 2u);
    EXPECT_EQ(onPause[0], "away 2026-05-10 09:00:01+05:30");
    EXPECT_EQ(onPause[1], "back 2026-05-11 12:00:01+05:30");  // the handler sees the new time
    EXPECT_EQ(WallClock::pendingJump(), 0);
    EXPECT_FALSE(waited);  // 1.5 s of frames so far: the 27 h jump did not end it
    // 40 more frames add about 0.67 s to the 1.5 s so far, which passes the 2 s of the wait.
    for (int i = 0; i < 40; ++i) e.step(kDt);
    EXPECT_TRUE(waited);
}

TEST(WallClock, DurationsOfTheScriptCommand) {
    EXPECT_EQ(parseDuration("90"), 90);
    EXPECT_EQ(parseDuration("1.5m"), 90);
    EXPECT_EQ(parseDuration("3h"), 3 * 3600);
    EXPECT_EQ(parseDuration("2d"), 2 * 86400);
    // "1e999" is beyond the range of a double and "nan" is no number to compare; both are refused
    // like a missing number, a negative one or an unknown unit.
    for (const char* bad : {"", "h", "-1h", "3x", "1e999", "nan"})
        EXPECT_FALSE(parseDuration(bad)) << bad;
}

// Frames at a huge speed (or a huge jump) run the clock to its last second and no further, so
// every reader can still turn it into whole seconds or ticks.
TEST(WallClock, AClockPushedFarStopsAtTheLastDate) {
    WallClock::start(at("2026-05-10 09:00:00+00:00"));
    WallClock::advance(9.2e18);
    EXPECT_EQ(WallClock::now().text(), "9999-12-31 23:59:59+00:00");
    EXPECT_LT(WallClock::unixTime() * 1e7, 9.2e18);
    WallClock::jump(-1e300);
    WallClock::resync();
    EXPECT_EQ(WallClock::unixTime(), 0);
}
