#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

using eng::Random;
using eng::RandomStream;

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    RandomStream r(42);
    std::vector<int> a;
    for (int i = 0; i < 50; ++i) a.push_back(r.range(0, 10));
    r.seed(42);
    std::set<int> seen;
    for (int i = 0; i < 50; ++i) {
        int v = r.range(0, 10);
        EXPECT_EQ(v, a[i]);
        seen.insert(v);
    }
    // Seed 42 is fixed, so these fifty draws are the same on each run. Seeing both 0 and 9, and no
    // 10, shows that the integer range leaves out its upper bound.
    EXPECT_EQ(*seen.begin(), 0);
    EXPECT_EQ(*seen.rbegin(), 9);
    // An empty integer range gives back its bound.
    EXPECT_EQ(r.range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = r.range(0.1f, 0.3f);
        EXPECT_GE(f, 0.1f);
        EXPECT_LE(f, 0.3f);
    }
}

TEST(Random, StreamsAreApartAndEachFollowsTheSeed) {
    auto draw = [](RandomStream& s) {
        std::vector<uint64_t> v;
        for (int i = 0; i < 8; ++i) v.push_back(s.next64());
        return v;
    };
    const Random::Stream all[] = {Random::Stream::Deal, Random::Stream::Bots, Random::Stream::Menus,
                                  Random::Stream::Cosmetic};
    Random::seed(9);
    std::vector<std::vector<uint64_t>> first;
    for (auto id : all) first.push_back(draw(Random::stream(id)));
    for (size_t i = 0; i < first.size(); ++i)
        for (size_t j = i + 1; j < first.size(); ++j) EXPECT_NE(first[i], first[j]);
    // Drawing from one stream leaves every other where the seed put it.
    for (size_t skip = 0; skip < 4; ++skip) {
        Random::seed(9);
        for (int i = 0; i < 100; ++i) Random::stream(all[skip]).next64();
        for (size_t k = 0; k < 4; ++k)
            if (k != skip) EXPECT_EQ(draw(Random::stream(all[k])), first[k]) << skip << " " << k;
    }
    EXPECT_EQ(Random::currentSeed(), 9u);
    // The deal of a seed is what a plain stream of that seed gives.
    RandomStream plain(9);
    Random::seed(9);
    EXPECT_EQ(draw(Random::deal()), draw(plain));
}

// Every stream's state put back continues exactly where it was taken; a list of another length
// changes nothing.
TEST(Random, StatesPutBackContinueWhereTheyWere) {
    eng::Random::seed(77);
    eng::Random::menus().next64();
    const std::vector<uint64_t> saved = eng::Random::states();
    ASSERT_EQ(saved.size(), 20u);
    const uint64_t deal = eng::Random::deal().next64(), bots = eng::Random::bots().next64();
    EXPECT_FALSE(eng::Random::setStates({1, 2, 3}));
    EXPECT_NE(eng::Random::states(), saved);
    ASSERT_TRUE(eng::Random::setStates(saved));
    EXPECT_EQ(eng::Random::states(), saved);
    EXPECT_EQ(eng::Random::deal().next64(), deal);
    EXPECT_EQ(eng::Random::bots().next64(), bots);
    // A list from before the expert's stream puts back the four streams it has.
    const std::vector<uint64_t> older(saved.begin(), saved.begin() + 16);
    eng::Random::expert().next64();
    const uint64_t expertNow = eng::Random::expert().state()[0];
    ASSERT_TRUE(eng::Random::setStates(older));
    EXPECT_EQ(eng::Random::deal().next64(), deal);
    EXPECT_EQ(eng::Random::expert().state()[0], expertNow);
}
