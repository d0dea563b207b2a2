/*
 * Checks that the coin purse tells its subscribers about a change only after the surrounding
 * preference batch has committed, and that its total stays between zero and the largest amount it
 * keeps. Each test starts and ends with an empty in-memory store.
 */
#include "store/purse.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/prefs.h"
#include "store/user_prefs.h"

namespace {

using namespace rummy;

class PurseTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::Prefs::useInMemory(); }
    void TearDown() override { eng::Prefs::useInMemory(); }
};

TEST_F(PurseTest, ChangesAreToldOnceTheirBatchHasCommitted) {
    std::vector<std::int64_t> told;
    eng::Subscription sub = Purse::changed().subscribe([&](std::int64_t c) { told.push_back(c); });
    Purse::set(1000);
    EXPECT_EQ(told, (std::vector<std::int64_t>{1000}));
    eng::Prefs::global().batch([&] {
        Purse::add(250);
        // Inside the batch the purse reads as written, but nobody is told before the commit.
        EXPECT_EQ(Purse::coins(), 1250);
        EXPECT_EQ(told.size(), 1u);
    });
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told.back(), 1250);
    EXPECT_EQ(UserPrefs::Coins.get(), 1250);  // the same preference as ever
}

TEST_F(PurseTest, StopsAtNothingAndAtTheLargestItKeeps) {
    Purse::set(300);
    EXPECT_EQ(Purse::add(-500), 0);
    Purse::set(CoinsProperty::kMax);
    EXPECT_EQ(Purse::add(CoinsProperty::kMax), CoinsProperty::kMax);
    // INT64_MIN has no positive counterpart, so negating it would overflow; the result must still
    // stop at zero, even from the full purse left by the line above.
    EXPECT_EQ(Purse::add(INT64_MIN), 0);
}

}  // namespace
