/*
 * Goals are kept as small JSON texts in the preferences, under the goal's own id, and these tests
 * pin down how such a record is raised, lowered and parsed. The fixture gives a test an empty
 * in-memory store; the test writes a raw record, calls the interface and compares the stored text
 * character for character. That makes member order, quoting and the capitalised flag part of what
 * is checked. The parser is also tested directly, without a store.
 */
#include "store/achievements.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/prefs.h"

using namespace rummy;

namespace {
struct Store : ::testing::Test {
    void SetUp() override { eng::Prefs::useInMemory(); }
    eng::Prefs& prefs() { return eng::Prefs::global(); }
};
}  // namespace

TEST_F(Store, IncrementCountsOnlyGoalsWithARecordAndKeepsTheFlag) {
    // With no record under the id the call must not create one. Once a record exists, two calls
    // take 4 to 6 and leave the claimed flag as it was.
    AchievementInterface::Increment("won250");
    EXPECT_EQ(prefs().getString("won250"), "");  // never shown: nothing written
    prefs().setString("won250", R"({"progress":"4","isClaimed":"True"})");
    AchievementInterface::Increment("won250");
    AchievementInterface::Increment("won250");
    EXPECT_EQ(prefs().getString("won250"), R"({"progress":"6","isClaimed":"True"})");
    // The trailing blank is part of the key.
    prefs().setString("The_Hustler ", R"({"progress":"0","isClaimed":"False"})");
    AchievementInterface::Increment("The_Hustler ");
    EXPECT_EQ(prefs().getString("The_Hustler "), R"({"progress":"1","isClaimed":"False"})");
    EXPECT_EQ(prefs().getString("The_Hustler"), "");
}

TEST_F(Store, DecrementTakesTenOffAndReopensTheGoal) {
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {
        {R"({"progress":"3","isClaimed":"True"})", R"({"progress":"0","isClaimed":"False"})"},
        {R"({"progress":"25","isClaimed":"True"})", R"({"progress":"15","isClaimed":"False"})"},
        {"not json", "not json"},  // unreadable: left as it was
        {R"({"progress":"x1"})", R"({"progress":"x1"})"},
        {R"({"progress":"-2147483648","isClaimed":"True"})",
         R"({"progress":"0","isClaimed":"False"})"},
    };
    // 25 becomes 15, while 3 stops at 0 instead of going to -7. The lowest 32-bit count also ends
    // at 0, so the subtraction must not wrap round to a large positive number.
    for (auto& c : cases) {
        prefs().setString("DailyVideo", c.before);
        AchievementInterface::Decrement("DailyVideo");
        EXPECT_EQ(prefs().getString("DailyVideo"), c.after) << c.before;
    }
}

TEST_F(Store, CountsPastThirtyTwoBitsAreRecordsThatDoNotParse) {
    // The largest count stays where it is; a count that does not fit is logged and left as it
    // was, whichever way it is written.
    const char* cases[] = {
        R"({"progress":"2147483647","isClaimed":"True"})",
        R"({"progress":"2147483648","isClaimed":"False"})",
        R"({"progress":"9223372036854775807","isClaimed":"False"})",
        R"({"progress":99999999999999999999})",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        eng::Log::Capture log;
        prefs().setString("won250", c);
        AchievementInterface::Increment("won250");
        EXPECT_EQ(prefs().getString("won250"), c);
        // This compares pointers, not text: c was copied from the array, so it equals cases[0] in
        // the first round alone.
        const bool fits = c == cases[0];
        EXPECT_EQ(parseGoalRecord(c).has_value(), fits);
        EXPECT_EQ(log.count("Could not read the progress of won250"), fits ? 0 : 1);
    }
}

TEST(GoalRecord, ReadsMembersWhateverTheirTypeAndOnlyFalseIsUnclaimed) {
    auto r = parseGoalRecord(R"({"progress":7,"isClaimed":"false"})");
    // Stops the test here if parsing failed, since the next lines dereference r.
    ASSERT_TRUE(r);
    EXPECT_EQ(r->count, 7);
    EXPECT_TRUE(r->claimed);  // lower-case false counts as claimed
    EXPECT_FALSE(parseGoalRecord(R"({"progress":"12","isClaimed":"False"})")->claimed);
    EXPECT_FALSE(parseGoalRecord("[1,2]"));
}
