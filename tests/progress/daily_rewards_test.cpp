/*
 * Follows the daily reward calendar from the stored claim, through the day it offers, to the
 * coins, goals and saved time that a claim changes. The fixture keeps preferences in memory and
 * lets a test set the device clock through a field. A test writes the stored claim and the clock
 * first and then makes a `Run`, which starts the calendar with its panel and running total. Later
 * steps press the claim button, pass frame time or move the app to the background and back. The
 * text form of the saved time is tested separately, since a later start depends on reading it
 * back.
 */
#include "progress/daily_rewards.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "engine/wall_clock.h"
#include "progress/goals.h"
#include "store/user_prefs.h"

using namespace rummy;

namespace {
// Ticks hold the moment and the offset is carried beside them for printing, so the difference
// between two times comes from the ticks alone.
CalendarTime at(const char* text) {
    const auto d = eng::LocalDateTime::parse(text);
    EXPECT_TRUE(d) << text;
    return {d->unixSeconds() * CalendarTime::kTicksPerSecond, d->offsetMinutes};
}

// `clock` is what the calendar sees as the device time. A test may change it at any point, and the
// change counts from the next time the calendar reads the clock.
struct Calendar : ::testing::Test {
    CalendarTime clock = at("2026-12-24 10:00:00+05:30");
    void SetUp() override {
        eng::Prefs::useInMemory();
        // With this port empty, the tests expect the prize to land in UserPrefs::Coins.
        GoalPorts::payCoins = nullptr;
        UserPrefs::Coins = 1000;
        DailyRewards::deviceClock = [this] { return clock; };
    }
    // The hook is static and its lambda holds a pointer to this fixture, so it must not outlive
    // the test.
    void TearDown() override { DailyRewards::deviceClock = nullptr; }
    eng::Prefs& prefs() { return eng::Prefs::global(); }
    static std::vector<Reward> week() {
        std::vector<Reward> w;
        // Day d pays 100 times d, so day 7 pays 700, except day 3, whose prize of 0 tests a claim
        // that pays nothing.
        for (int d = 1; d <= 7; ++d) w.push_back({"prize.coins", d == 3 ? 0 : 100 * d, "coins"});
        return w;
    }
    // A start of the menu: the calendar, its panel and the running total, a frame run.
    struct Run {
        // Declared first because the panel and the total are built on it, and so it is also
        // destroyed after them.
        DailyRewards calendar{week()};
        DailyRewardsInterface panel{calendar};
        IntegrationDailyRewards total{calendar};
        // Both followers are enabled before the calendar starts. The two frames have zero length,
        // so the panel is brought up to date without using up any of the countdown.
        Run() {
            panel.OnEnable();
            total.OnEnable();
            calendar.Start();
            panel.StartPanel();
            panel.Update(0, 0);
            panel.Update(0, 0);
        }
        // One letter for each day: A can be claimed, C is claimed, and a dash is any other state.
        // "CA-----" means day 1 is taken and day 2 is waiting.
        std::string states() const {
            std::string s;
            for (const auto& c : panel.dailyRewardsUI)
                s += c.state == DailyRewardState::UNCLAIMED_AVAILABLE ? 'A'
                     : c.state == DailyRewardState::CLAIMED           ? 'C'
                                                                      : '-';
            return s;
        }
    };
};
}  // namespace

TEST(RoundTrip, SevenDecimalsAndTheLocalOffsetReadBack) {
    // A second has ten million ticks, so 1234567 extra ticks print as .1234567, and -210 minutes
    // print as -03:30.
    CalendarTime t{at("2026-03-01 23:59:59-03:30").ticks + 1234567, -210};
    EXPECT_EQ(formatRoundTrip(t), "2026-03-01T23:59:59.1234567-03:30");
    const auto back = parseRoundTrip(formatRoundTrip(t));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ticks, t.ticks);
    EXPECT_EQ(back->offsetMinutes, -210);
    // The refused texts are an empty one, one with a space and no offset, one with three decimals,
    // a day that does not exist, and a Z in place of a numeric offset.
    for (const char* bad : {"", "2026-03-01 23:59:59", "2026-03-01T23:59:59.123+00:00",
                            "2026-02-30T10:00:00.0000000+00:00", "2026-03-01T23:59:59.1234567Z"})
        EXPECT_FALSE(parseRoundTrip(bad)) << bad;
}

TEST_F(Calendar, FirstLaunchOpensWithDayOneAndAClaimPaysAndRecordsIt) {
    Run run;
    EXPECT_TRUE(run.panel.rewardPanel);
    EXPECT_TRUE(run.panel.buttonClaim);
    EXPECT_EQ(run.states(), "A------");
    prefs().setString("DailyReward", R"({"progress":"0","isClaimed":"False"})");
    run.panel.OnClaimButton();
    EXPECT_EQ(UserPrefs::Coins.get(), 1100);
    EXPECT_TRUE(run.panel.panelReward);
    EXPECT_EQ(run.panel.popupAmount, 100);
    EXPECT_EQ(prefs().getInt(PrefKeys::LastReward), 1);
    EXPECT_EQ(prefs().getString(PrefKeys::LastRewardTime), "2026-12-24T10:00:00.0000000+05:30");
    EXPECT_EQ(prefs().getInt(PrefKeys::MY_REWARD_KEY), 100);
    EXPECT_EQ(prefs().getString("DailyReward"), R"({"progress":"1","isClaimed":"False"})");
    EXPECT_EQ(run.states(), "C------");
    EXPECT_FALSE(run.panel.buttonClaim);
    // A second claim the same moment is refused and changes nothing.
    run.panel.OnClaimButton();
    EXPECT_EQ(UserPrefs::Coins.get(), 1100);
    EXPECT_EQ(prefs().getInt(PrefKeys::MY_REWARD_KEY), 100);
    // The panel hides two seconds after the claim.
    run.panel.Update(1, 1);
    EXPECT_TRUE(run.panel.rewardPanel);
    // 1 s and 1.5 s add up to 2.5 s, which passes the two seconds.
    run.panel.Update(1.5, 1.5);
    EXPECT_FALSE(run.panel.rewardPanel);
}

// Less than 24 hours after the claim nothing is offered, from 24 up to 48 hours the next day is,
// and from 48 hours the cycle starts again at day 1. The rows stand on the edges: 24:00:00 gives
// day 2, 47:59:59 still does, and 48:00:00 gives day 1.
TEST_F(Calendar, TheCycleFollowsTheHoursSinceTheClaim) {
    prefs().setString(PrefKeys::LastRewardTime, "2026-12-24T10:00:00.0000000+05:30");
    prefs().setInt(PrefKeys::LastReward, 1);
    struct Case {
        const char* now;
        int claimable, last;
        const char* text;
        const char* states;
    } cases[] = {
        {"2026-12-25 04:30:00+05:30", 0, 1, "Come back in 05:30:00 for your next reward",
         "C------"},
        {"2026-12-25 10:00:00+05:30", 2, 1, "You can claim your reward!", "CA-----"},
        {"2026-12-26 09:59:59+05:30", 2, 1, "You can claim your reward!", "CA-----"},
        {"2026-12-26 10:00:00+05:30", 1, 0, "You can claim your reward!", "A------"},
        // A clock set back 24 to 48 hours counts like one 24 to 48 hours ahead.
        {"2026-12-23 09:00:00+05:30", 2, 1, "You can claim your reward!", "CA-----"},
    };
    // Every row starts a new run on the same stored claim. The fourth row sees the last day as 0
    // and the fifth sees 1 again, so starting a run must not overwrite the stored day.
    for (const Case& c : cases) {
        clock = at(c.now);
        Run run;
        EXPECT_EQ(run.calendar.availableReward, c.claimable) << c.now;
        EXPECT_EQ(run.calendar.lastReward, c.last) << c.now;
        EXPECT_EQ(run.panel.textTimeDue, c.text) << c.now;
        EXPECT_EQ(run.states(), c.states) << c.now;
        EXPECT_EQ(run.panel.rewardPanel, c.claimable > 0) << c.now;
    }
}

TEST_F(Calendar, DaySevenAdvancesBothGoalsAndAZeroPrizePaysNothing) {
    prefs().setString("DailyReward", R"({"progress":"0","isClaimed":"False"})");
    prefs().setString("reward", R"({"progress":"0","isClaimed":"False"})");
    int bursts = 0;
    // The lambda refers to a local counter, so the port is cleared before the test ends.
    GoalPorts::coinBurst = [&] { ++bursts; };
    struct Case {
        int lastDay, claimed;
        long long paid;
        const char* reward;
    } cases[] = {
        {2, 3, 0, R"({"progress":"0","isClaimed":"False"})"},    // the prize of 0 coins
        {6, 7, 700, R"({"progress":"1","isClaimed":"False"})"},  // day 7
        {7, 1, 100, R"({"progress":"1","isClaimed":"False"})"},  // after the last day, day 1
    };
    long long total = 0;
    int dailyCount = 0;
    for (const Case& c : cases) {
        prefs().setString(PrefKeys::LastRewardTime, formatRoundTrip(clock));
        prefs().setInt(PrefKeys::LastReward, c.lastDay);
        // 25 hours fall within the 24 to 48 hour window, so the next day opens. The LL keeps the
        // product in 64 bits, as it is about 9 x 10^11 ticks.
        clock.ticks += 25LL * 3600 * CalendarTime::kTicksPerSecond;
        const long long before = UserPrefs::Coins.get();
        const int burstsBefore = bursts;
        Run run;
        ASSERT_EQ(run.calendar.availableReward, c.claimed);
        run.panel.OnClaimButton();
        total += c.paid;
        ++dailyCount;
        EXPECT_EQ(UserPrefs::Coins.get() - before, c.paid) << c.claimed;
        EXPECT_EQ(bursts - burstsBefore, c.paid > 0 ? 1 : 0) << c.claimed;
        // The stored sum runs on through the rows: 0, then 700, then 800.
        EXPECT_EQ(prefs().getInt(PrefKeys::MY_REWARD_KEY), total);
        EXPECT_EQ(prefs().getString("reward"), c.reward) << c.claimed;
        // The daily goal counts the claim itself, so it also rises on the day that pays 0 coins.
        EXPECT_EQ(prefs().getString("DailyReward"),
                  "{\"progress\":\"" + std::to_string(dailyCount) + "\",\"isClaimed\":\"False\"}");
    }
    GoalPorts::coinBurst = nullptr;
}

TEST_F(Calendar, TheCountdownRunsOnFrameTimeAndTheForegroundRereadsTheClock) {
    prefs().setString(PrefKeys::LastRewardTime, "2026-12-24T10:00:00.0000000+05:30");
    prefs().setInt(PrefKeys::LastReward, 1);
    // Two seconds short of 24 hours after the claim.
    clock = at("2026-12-25 09:59:58+05:30");
    Run run;
    EXPECT_EQ(run.panel.countdown, "00:00:02");
    EXPECT_FALSE(run.panel.rewardPanel);  // nothing waits: it stays shut
    run.panel.Update(1, 0);               // unscaled time moves the clock, game time does not
    EXPECT_EQ(run.panel.countdown, "00:00:01");
    // 1 s and 1.5 s together pass the two seconds that were left, so day 2 opens without the
    // device clock being read again.
    run.panel.Update(1.5, 0);
    EXPECT_TRUE(run.panel.readyToClaim);
    EXPECT_EQ(run.calendar.availableReward, 2);
    // The device clock jumps two days while the app is away.
    clock = at("2026-12-27 12:00:00+05:30");
    // Going to the background leaves the offer as it was. Only the return reads the moved clock,
    // now 74 hours after the claim, and starts the cycle again.
    run.calendar.OnBackground();
    EXPECT_EQ(run.calendar.availableReward, 2);
    run.calendar.OnForeground();
    EXPECT_EQ(run.calendar.availableReward, 1);
    EXPECT_EQ(run.calendar.lastReward, 0);
}

TEST_F(Calendar, DebugHoursShiftEveryComparisonAndAreStoredWithTheClaim) {
    prefs().setString(PrefKeys::LastRewardTime, "2026-12-24T10:00:00.0000000+05:30");
    prefs().setInt(PrefKeys::LastReward, 2);
    prefs().setInt(PrefKeys::DebugTime, 20);
    clock = at("2026-12-25 06:00:00+05:30");  // 20 h later, 40 h with the debug hours
    Run run;
    EXPECT_EQ(run.calendar.availableReward, 3);
    run.panel.OnClaimButton();
    // The claim is stored at 06:00 plus 20 hours, which is 02:00 the next day. Stored without the
    // shift, it would look 20 hours old at once, because the debug hours are added to every later
    // reading too.
    EXPECT_EQ(prefs().getString(PrefKeys::LastRewardTime), "2026-12-26T02:00:00.0000000+05:30");
    EXPECT_EQ(prefs().getInt(PrefKeys::DebugTime), 20);
}
