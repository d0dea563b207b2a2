/*
 * Checks the goals from their JSON source to the coins a claim pays, with the preferences held in
 * memory. A goal's record is a small JSON string stored under the goal's id, with the count and
 * the claimed flag both written as strings. The tests plant such records, let the counters, the
 * rows or the day's draw work on them, and compare the exact text left behind, so a change of key
 * order or spacing in a record fails here too. Daily quests keep the same kind of record, and
 * DailyQuest::Start takes a day number to tell a new day, which draws and resets, from the same
 * day, which reads the stored draw back.
 */
#include "progress/goals.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/prefs.h"
#include "progress/goals_data.h"
#include "store/user_prefs.h"

using namespace rummy;

namespace {
struct Goals : ::testing::Test {
    void SetUp() override {
        // The store is replaced before the purse is set, because the coins are written to
        // whichever store is current.
        eng::Prefs::useInMemory();
        // With no payer plugged in, a claim's reward goes to UserPrefs::Coins, where the tests can
        // read it.
        GoalPorts::payCoins = nullptr;
        UserPrefs::Coins = 1000;
    }
    // Looked up on each call, not kept, as one test below swaps the store in the middle of its
    // run.
    eng::Prefs& prefs() { return eng::Prefs::global(); }
    static Achievement goal(const std::string& id, int target, int reward) {
        Achievement a;
        a.nameId = id;
        a.condition = target;
        a.reward = reward;
        return a;
    }
};

// The number in an id is also the quest's index, so a pool of 4 accepts the indexes 0 to 3 in a
// stored quest list.
std::vector<Achievement> pool(int n) {
    std::vector<Achievement> out;
    for (int i = 0; i < n; ++i) {
        Achievement a;
        a.nameId = "Daily.q" + std::to_string(i);
        a.condition = 3;
        a.reward = 100;
        out.push_back(a);
    }
    return out;
}
}  // namespace

TEST(GoalsData, TheBuiltInFileHoldsEveryRaisedIdAFullPoolAndAWeekOfPrizes) {
    const GoalsData& d = goalsData();
    std::set<std::string> board;
    for (const auto& g : d.achievements) board.insert(g.nameId);
    for (const auto& id : raisedGoalIds()) EXPECT_TRUE(board.count(id)) << "'" << id << "'";
    // The space at the end is part of the id; lookups match the whole string, so the trimmed name
    // would be another goal.
    EXPECT_TRUE(board.count("The_Hustler "));
    EXPECT_EQ(raisedGoalIds().size(), 27u);  // the variant tables add PoolWinner and DealsWinner
    EXPECT_GE(d.daily.size(), kMinDailyQuests);
    EXPECT_EQ(d.prizes.size(), kCalendarDays);
}

TEST(GoalsData, FaultyFilesNameTheirFault) {
    std::string good(goalsDataJson());
    // Each case swaps the first match of one fragment in otherwise good text and expects the
    // parser's message to contain the given words.
    struct Case {
        std::string from, to, fault;
    } cases[] = {
        {R"("nameId": "won250")", R"("nameId": "won25")", "lacks 'won250'"},
        {R"("nameId": "The_Hustler ")", R"("nameId": "The_Hustler")", "lacks 'The_Hustler '"},
        {R"("name": "goal.welcome")", R"("name": "goal.nope")", "not a key"},
        {R"("condition": 1, "reward": 500)", R"("condition": 0, "reward": 500)", "condition"},
        {R"("icon": "play")", R"("icon": "harp")", "unknown icon"},
        {R"("nameId": "Daily.won250")", R"("nameId": "won250x")", "daily quest"},
        {R"({"unit": "prize.jackpot", "reward": 5000, "icon": "chest"})", "", "prizes"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.from);
        // Stops here if the data no longer contains the fragment; replacing at npos would throw
        // instead of naming the case.
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, c.from.size(), c.to);
        // Left in, the comma would make the array malformed JSON, and the case would no longer be
        // about the number of prizes.
        if (c.to.empty()) text.erase(text.rfind(',', at), 1);  // the comma before a removed prize
        std::string error;
        EXPECT_FALSE(parseGoalsData(text, error)) << c.from;
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
    }
    std::string error;
    // The untouched text must parse, which shows that the failures above come from the swaps
    // alone.
    EXPECT_TRUE(parseGoalsData(good, error)) << error;
}

TEST_F(Goals, ARowCreatesTheRecordCapsTheCountAndPaysOnce) {
    AchievementInterface::Increment("won250");
    EXPECT_EQ(prefs().getString("won250"), "");  // never shown: does not count

    std::vector<Achievement> goals{goal("won250", 5, 300)};
    AchievemetItem row;
    // The row holds a plain pointer into the vector, so the vector must outlive the row and must
    // not grow meanwhile.
    row.achivemet = &goals[0];
    row.setUpAchivement();
    EXPECT_EQ(prefs().getString("won250"), R"({"progress":"0","isClaimed":"False"})");
    EXPECT_EQ(row.conditionText, "0/5");
    EXPECT_FALSE(row.claimPressable());

    prefs().setString("won250", R"({"progress":"7","isClaimed":"False"})");
    // Setting up the row again rereads the record: 7 of 5 is shown as 5/5, and the capped count is
    // also written back.
    row.setUpAchivement();
    EXPECT_EQ(row.conditionText, "5/5");
    EXPECT_EQ(prefs().getString("won250"), R"({"progress":"5","isClaimed":"False"})");
    EXPECT_TRUE(row.claimPressable());
    row.claimAchivement();
    // The second claim must pay nothing: 1000 + 300 = 1300, not 1600.
    row.claimAchivement();
    EXPECT_EQ(UserPrefs::Coins.get(), 1300);
    EXPECT_EQ(prefs().getString("won250"), R"({"progress":"5","isClaimed":"True"})");

    // Counting goes on after a claim, but a full count must not reopen the goal; a fresh row still
    // reads the stored flag as claimed.
    for (int i = 0; i < 3; ++i) AchievementInterface::Increment("won250");
    AchievemetItem again;
    again.achivemet = &goals[0];
    again.setUpAchivement();
    EXPECT_EQ(again.look, AchievemetItem::ButtonLook::Claimed);
    again.claimAchivement();
    EXPECT_EQ(UserPrefs::Coins.get(), 1300);
}

// The count is full at 2 of 2, so the flag alone decides. Any spelling other than "False" reads as
// claimed, which means a garbled flag can never pay a reward twice.
TEST_F(Goals, ClaimedUnlessTheFlagIsExactlyFalse) {
    std::vector<Achievement> goals{goal("video", 2, 50)};
    for (const char* flag : {"false", "FALSE", "", "True"}) {
        prefs().setString("video", std::string(R"({"progress":"2","isClaimed":")") + flag + "\"}");
        AchievemetItem row;
        row.achivemet = &goals[0];
        row.setUpAchivement();
        EXPECT_EQ(row.look, AchievemetItem::ButtonLook::Claimed) << flag;
    }
}

TEST_F(Goals, PlayAdvancesTheDailyQuestOfTheSameEventToo) {
    prefs().setString("welcome", R"({"progress":"4","isClaimed":"True"})");
    prefs().setString("Daily.welcome", R"({"progress":"1","isClaimed":"False"})");
    prefs().setString(PrefKeys::QuestDrawn, "Daily.won250,Daily.welcome,Daily.Spiner");
    // One event moves two records: the achievement from 4 to 5 and, because the drawn list names
    // it, the daily quest from 1 to 2.
    AchievementInterface::Increment("welcome");
    EXPECT_EQ(prefs().getString("welcome"), R"({"progress":"5","isClaimed":"True"})");
    EXPECT_EQ(prefs().getString("Daily.welcome"), R"({"progress":"2","isClaimed":"False"})");
    // The new day's reset of the quest leaves the achievement alone.
    AchievementInterface::Decrement("Daily.welcome");
    EXPECT_EQ(prefs().getString("welcome"), R"({"progress":"5","isClaimed":"True"})");
    // Not drawn today (a name that only starts like it is not it): the quest's record stands.
    prefs().setString(PrefKeys::QuestDrawn, "Daily.won250,Daily.welcomeX");
    AchievementInterface::Increment("welcome");
    EXPECT_EQ(prefs().getString("welcome"), R"({"progress":"6","isClaimed":"True"})");
    EXPECT_EQ(prefs().getString("Daily.welcome"), R"({"progress":"0","isClaimed":"False"})");
}

// A quest that sits out a day gathers nothing then, so the next day's draw never finds it
// complete before any play: the new day's ten off leaves it at 0, not at a paying 3 of 3.
TEST_F(Goals, AQuestCountsOnlyOnTheDaysItIsDrawn) {
    eng::RandomStream rng(3);
    for (int i = 0; i < 4; ++i)  // every quest was shown on some earlier day
        prefs().setString("Daily.q" + std::to_string(i), R"({"progress":"0","isClaimed":"True"})");
    // Three of the four quests are drawn, so at least one is left over to play the part of the
    // quest that sits out.
    std::string undrawn;
    {
        DailyQuest today(pool(4));
        today.Start(11, rng);
        std::set<std::string> drawn;
        for (const auto& q : today.TodayQuest) drawn.insert(q.nameId);
        for (int i = 0; i < 4 && undrawn.empty(); ++i)
            if (!drawn.count("Daily.q" + std::to_string(i))) undrawn = "q" + std::to_string(i);
        ASSERT_FALSE(undrawn.empty());
        for (const auto& q : drawn) EXPECT_TRUE(isDrawnQuest(q)) << q;
        EXPECT_FALSE(isDrawnQuest("Daily." + undrawn));
    }
    const std::string before = prefs().getString("Daily." + undrawn);
    // Thirteen is chosen against the daily ten off: had these counted, 13 - 10 = 3 would meet the
    // target of 3 before any play.
    for (int k = 0; k < 13; ++k) AchievementInterface::Increment(undrawn);
    EXPECT_EQ(prefs().getString("Daily." + undrawn), before);
    for (int day = 12; day <= 20; ++day) {  // whichever day draws it, it starts from nothing
        // A new object for each day, so what carries over from the day before comes through the
        // preferences.
        DailyQuest next(pool(4));
        next.Start(day, rng);
        for (const auto& row : next.rows)
            if (row.nameId == "Daily." + undrawn) EXPECT_FALSE(row.isDone) << day;
        EXPECT_EQ(prefs().getString("Daily." + undrawn), R"({"progress":"0","isClaimed":"False"})");
        // Once drawn, the quest has been checked on the day that matters.
        if (isDrawnQuest("Daily." + undrawn)) break;
    }
}

TEST_F(Goals, IntegerTwinsChangeOnlyReadableRecords) {
    AchievementBoard board;
    // The number is turned into the key "7"; without a record there, nothing is created.
    board.increment(7);
    EXPECT_EQ(prefs().getString("7"), "");
    prefs().setString("7", R"({"progress":"0","isClaimed":"True"})");
    board.increment(7);
    EXPECT_EQ(prefs().getString("7"), R"({"progress":"1","isClaimed":"True"})");
    board.decrement(7);
    // The second call finds the count already at 0 and must not take it below; a decrement also
    // sets the flag back to "False".
    board.decrement(7);
    EXPECT_EQ(prefs().getString("7"), R"({"progress":"0","isClaimed":"False"})");
    prefs().setString("8", "junk");
    // Text that does not parse as a record is left as it is, not replaced by a fresh one.
    board.decrement(8);
    EXPECT_EQ(prefs().getString("8"), "junk");
}

TEST_F(Goals, ANewDayDrawsThreeQuestsThatTheSameDayKeeps) {
    eng::RandomStream rng(42);
    // A value other than 0, so that the reset by the new day can be seen.
    prefs().setInt(PrefKeys::lastTimerCollect, 4);
    std::vector<std::string> first;
    {
        DailyQuest quests(pool(8));
        quests.Start(12, rng);
        ASSERT_EQ(quests.TodayQuest.size(), 3u);
        std::set<std::string> distinct;
        for (const auto& q : quests.TodayQuest) {
            first.push_back(q.nameId);
            distinct.insert(q.nameId);
        }
        EXPECT_EQ(distinct.size(), 3u);
        EXPECT_EQ(quests.rows.size(), 3u);
        EXPECT_EQ(prefs().getInt(PrefKeys::lastTimerCollect), 0);
    }
    // Set again after the first start, so a second reset would show as 0.
    prefs().setInt(PrefKeys::lastTimerCollect, 2);
    // A later start on the 12th, even of another month: the same three, nothing reset.
    DailyQuest later(pool(8));
    // The generator has moved on since the first draw, so the same three in the same order point
    // to the stored list and not to a new draw.
    later.Start(12, rng);
    std::vector<std::string> again;
    for (const auto& q : later.TodayQuest) again.push_back(q.nameId);
    EXPECT_EQ(again, first);
    EXPECT_FALSE(later.isNewDay);
    EXPECT_EQ(prefs().getInt(PrefKeys::lastTimerCollect), 2);
}

TEST_F(Goals, ANewDayTakesTenOffEveryQuestAndMakesItClaimable) {
    // Yesterday's number makes Start(12) a new day. The count stops at zero, so 3 becomes 0, while
    // 25 becomes 15.
    prefs().setInt(DailyQuest::LastDayQuest, 11);
    prefs().setString("Daily.q0", R"({"progress":"3","isClaimed":"True"})");
    prefs().setString("Daily.q1", R"({"progress":"25","isClaimed":"True"})");
    eng::RandomStream rng(1);
    DailyQuest quests(pool(8));
    quests.Start(12, rng);
    EXPECT_TRUE(quests.isNewDay);
    EXPECT_EQ(prefs().getString("Daily.q0"), R"({"progress":"0","isClaimed":"False"})");
    EXPECT_EQ(prefs().getString("Daily.q1"), R"({"progress":"15","isClaimed":"False"})");
}

TEST_F(Goals, ADamagedQuestListIsDrawnAgainWithNothingElseReset) {
    // Too few entries, a repeat, an index beyond the pool of 4, letters and a negative number are
    // each refused.
    for (const char* bad : {"", "1,2", "1,1,2", "0,3,9", "a,b,c", "-1,0,2"}) {
        eng::Prefs::useInMemory();
        // The stored day equals the day passed to Start, so only the list is at fault and the
        // daily resets must not run.
        prefs().setInt(DailyQuest::LastDayQuest, 5);
        prefs().setString(DailyQuest::QuestList, bad);
        prefs().setInt(PrefKeys::lastTimerCollect, 3);
        prefs().setString("Daily.q0", R"({"progress":"2","isClaimed":"True"})");
        eng::RandomStream rng(7);
        DailyQuest quests(pool(4));
        quests.Start(5, rng);
        EXPECT_EQ(quests.TodayQuest.size(), 3u) << bad;
        const std::string list = prefs().getString(DailyQuest::QuestList);
        DailyQuest reread(pool(4));
        // A second object reads the list from the store, which shows that the new draw was saved
        // in a valid form and not just held in memory.
        EXPECT_TRUE(reread.GetQuestList()) << bad << " -> " << list;
        EXPECT_EQ(prefs().getInt(PrefKeys::lastTimerCollect), 3) << bad;
        EXPECT_EQ(prefs().getString("Daily.q0"), R"({"progress":"2","isClaimed":"True"})");
    }
}
