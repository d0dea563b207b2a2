#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    eng::Random::seed(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(eng::Random::range(0, 10));
    eng::Random::seed(42);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        int v = eng::Random::range(0, 10);
        EXPECT_EQ(v, a[i]);
        seen.insert(v);
    }
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);
    EXPECT_EQ(eng::Random::range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = eng::Random::range(0.1f, 0.3f);
        EXPECT_GE(f, 0.1f);
        EXPECT_LE(f, 0.3f);
    }
}
