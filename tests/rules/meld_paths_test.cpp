// CheckMeld reads a group once into suits, ranks and rank bits; checkMeldGeneral walks the card
// values rule by rule. The two must give the same answer for every group: the seeded cases
// below are groups as hands hold them (runs with gaps, jokers and twins, sets, mixtures, odd
// sizes), sorted or not, under both groups' rules.
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "engine/log.h"
#include "rules/meld.h"
#include "rules/notation.h"

namespace rummy {
namespace {

struct Maker {
    std::mt19937 rng;
    explicit Maker(unsigned seed) : rng(seed) {}
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }

    CardValue natural() { return CardValue(pick(kClub, kSpade), pick(2, kAce)); }
    CardValue joker() { return CardValue::printedJoker(); }

    // One group of the given kind: 0 anything, 1 a run, 2 a set.
    std::vector<CardValue> group(int kind) {
        std::vector<CardValue> g;
        if (kind == 0) {
            const int n = chance(5) ? pick(15, kMaxGroupCards + 2) : pick(0, 14);
            for (int i = 0; i < n; ++i) g.push_back(chance(8) ? joker() : natural());
        } else if (kind == 1) {
            const int suit = pick(kClub, kSpade), len = pick(3, 9), start = pick(1, kAce);
            for (int k = 0; k < len; ++k) {
                int r = start + k;
                if (r == 1) r = kAce;  // ace low
                if (r > kAce) break;
                g.emplace_back(suit, r);
            }
        } else {
            const int rank = pick(2, kAce);
            for (int suit = kClub; suit <= kSpade; ++suit)
                if (chance(80)) g.emplace_back(suit, rank);
        }
        if (kind != 0) {
            // Spoil or stretch it as a hand in progress does.
            if (!g.empty() && chance(35)) g.erase(g.begin() + pick(0, int(g.size()) - 1));
            if (!g.empty() && chance(20)) g.push_back(g[pick(0, int(g.size()) - 1)]);  // a twin
            if (chance(15)) g.push_back(natural());
            for (int j = pick(0, 2); j > 0; --j) g.push_back(joker());
        }
        return g;
    }
};

std::string groupText(const std::vector<CardValue*>& g) {
    std::string s;
    for (const CardValue* c : g) s += cardText(*c) + (c->isJoker() ? "* " : " ");
    return s;
}

TEST(MeldPaths, TheScanAndThePlainRulesClassifyEveryGroupAlike) {
    Maker make(20261224);
    std::array<int, 6> seen{};
    for (int round = 0; round < 30000; ++round) {
        std::vector<CardValue> values = make.group(round % 3);
        // The turned joker makes every card of its rank wild.
        const int wild = make.chance(70) ? make.pick(2, kAce) : -1;
        for (CardValue& v : values)
            if (v.rank == wild) v.setIsJoker(true);
        std::vector<CardValue*> group;
        for (CardValue& v : values) group.push_back(&v);
        if (make.chance(75)) SortCards(group);

        for (GroupRules rules : {GroupRules::Hand, GroupRules::Bot}) {
            eng::Log::Capture fastLog;
            const MeldResult fast = CheckMeld(group, rules);
            const int fastLines = static_cast<int>(fastLog.lines().size());
            eng::Log::Capture plainLog;
            const MeldResult plain = checkMeldGeneral(group, rules);
            const std::string what = groupText(group) + (rules == GroupRules::Bot ? "(bot)" : "");
            ASSERT_EQ(fast.meld, plain.meld) << what;
            ASSERT_EQ(fast.points, plain.points) << what;
            ASSERT_EQ(fast.cards, plain.cards) << what;
            for (int p = 0; p < plain.cards; ++p)
                ASSERT_EQ(fast.display.at(p), plain.display.at(p)) << what << " at " << p;
            ASSERT_EQ(fastLines, static_cast<int>(plainLog.lines().size())) << what;
            ++seen[static_cast<int>(fast.meld)];
        }
    }
    // The cases reach every classification often, not only dead wood.
    for (Meld m : {Meld::PrimeRun, Meld::SecondRun, Meld::Set, Meld::DeadWood})
        EXPECT_GT(seen[static_cast<int>(m)], 2000) << meldName(m);
}

}  // namespace
}  // namespace rummy
