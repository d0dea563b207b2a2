#include "rules/meld.h"

#include <gtest/gtest.h>

#include "card_test_util.h"
#include "engine/log.h"

namespace rummy {
namespace {

using test::displayText;

struct MeldCase {
    const char* cards;
    int wild;
    Meld meld;
    const char* display;     // the human's group
    const char* botDisplay;  // nullptr: as the human's
};

const MeldCase kMeldCases[] = {
    // Pure runs, ace high or low; no wrapping round the ace.
    {"4H 5H 6H", 0, Meld::PrimeRun, "4H 5H 6H", nullptr},
    {"AS KS QS", 0, Meld::PrimeRun, "QS KS AS", nullptr},
    {"3C AC 2C", 0, Meld::PrimeRun, "AC 2C 3C", nullptr},
    {"5D 2D AD 4D 3D", 0, Meld::PrimeRun, "AD 2D 3D 4D 5D", nullptr},
    {"KD AD 2D", 0, Meld::DeadWood, "2D KD AD", nullptr},
    {"4S 5S 6S", 5, Meld::PrimeRun, "4S 5S* 6S", nullptr},  // a wild five in its own place
    // Runs with jokers: the jokers shown in their gaps.
    {"6S JK 4S", 0, Meld::SecondRun, "4S JK 6S", nullptr},
    {"4S 5H 6S", 5, Meld::SecondRun, "4S 5H* 6S", nullptr},
    {"4S 5S 7S", 5, Meld::DeadWood, "4S 5S* 7S", nullptr},  // 5 and 6 missing, one joker
    {"5S 8S JK", 0, Meld::DeadWood, "JK 5S 8S", nullptr},
    {"JK JK JK", 0, Meld::SecondRun, "JK JK JK", nullptr},
    {"7H 7S 7D", 7, Meld::SecondRun, "7D* 7H* 7S*", nullptr},  // all jokers
    {"JK JK", 0, Meld::DeadWood, "JK JK", nullptr},
    {"9H JK JK", 0, Meld::SecondRun, "9H JK JK", nullptr},  // never a set
    {"KC JK JK", 0, Meld::SecondRun, "JK KC JK", nullptr},  // past the ace it grows down
    {"QC KC JK", 0, Meld::SecondRun, "QC KC JK", nullptr},
    {"JK 2C AC", 0, Meld::SecondRun, "AC 2C JK", nullptr},
    {"AS 9S JK JK JK JK", 0, Meld::DeadWood, "JK JK JK JK 9S AS", nullptr},  // ace low: 2..8
    // Ace high reads downwards from the ace; the bot keeps its ace last.
    {"AS 10S JK JK JK", 0, Meld::SecondRun, "AS JK JK JK 10S", "10S JK JK JK AS"},
    {"AS QS 10S JK JK", 0, Meld::SecondRun, "AS JK QS JK 10S", "10S JK QS JK AS"},
    {"4D 5D 6D 6D JK", 0, Meld::DeadWood, "JK 4D 5D 6D 6D", nullptr},  // a twin in the run
    // Mixed suits: the run follows the lowest suit only.
    {"5C 6H JK", 0, Meld::DeadWood, "JK 5C 6H", nullptr},
    {"AC 2C 5H JK", 0, Meld::DeadWood, "JK 2C AC 5H", nullptr},
    // Sets, with and without jokers; twins are refused.
    {"7C 7H 7S 7D", 0, Meld::Set, "7C 7D 7H 7S", nullptr},
    {"7C 7H 7S 7D 7C", 0, Meld::DeadWood, "7C 7C 7D 7H 7S", nullptr},
    {"7H 7S JK", 0, Meld::Set, "JK 7H 7S", nullptr},
    {"7H 7H JK", 0, Meld::DeadWood, "JK 7H 7H", nullptr},
    {"AH AS JK", 0, Meld::Set, "JK AH AS", nullptr},  // a failed run test moves nothing
    {"KH KS KD JK", 0, Meld::Set, "JK KD KH KS", nullptr},
    {"7H 7S JK JK JK JK JK", 0, Meld::Set, "JK JK JK JK JK 7H 7S", nullptr},
    {"7H 7S 7D JK", 0, Meld::Set, "JK 7D 7H 7S", nullptr},
    {"7H 7S 7D", 5, Meld::Set, "7D 7H 7S", nullptr},
    {"7H 7S", 0, Meld::DeadWood, "7H 7S", nullptr},
    {"7H", 0, Meld::DeadWood, "7H", nullptr},
};

TEST(Meld, ClassifiesAndOrdersGroups) {
    for (const auto& c : kMeldCases) {
        for (GroupRules rules : {GroupRules::Hand, GroupRules::Bot}) {
            CardPool pool;
            auto group = pool.parse(c.cards, c.wild);
            const MeldResult r = updateGroup(group, rules);
            const char* want = rules == GroupRules::Bot && c.botDisplay ? c.botDisplay : c.display;
            const char* who = rules == GroupRules::Hand ? " (hand)" : " (bot)";
            EXPECT_EQ(r.meld, c.meld) << c.cards << who;
            EXPECT_EQ(displayText(group, r), want) << c.cards << who;
            EXPECT_EQ(r.points, CountPoints(group)) << c.cards;
            EXPECT_EQ(r.cards, static_cast<int>(group.size()));
        }
    }
}

TEST(Meld, WhatCountsAsAMeldAndPoints) {
    EXPECT_FALSE(isMeld(Meld::None));
    EXPECT_FALSE(isMeld(Meld::DeadWood));
    EXPECT_TRUE(isMeld(Meld::InitSeq));

    CardPool pool;
    auto g = pool.parse("AS 10S JK 5S 9D", 5);
    EXPECT_EQ(updateGroup(g).points, 10 + 10 + 0 + 0 + 9);
}

TEST(Meld, OnlyTheHumansRunWithJokersLogs) {
    eng::Log::Capture log;
    CardPool pool;
    auto a = pool.parse("4S JK 6S");
    auto b = pool.parse("4S JK 6S");
    auto c = pool.parse("JK JK JK");
    updateGroup(a, GroupRules::Hand);
    updateGroup(b, GroupRules::Bot);
    updateGroup(c, GroupRules::Hand);  // no naturals: true before the walk
    EXPECT_EQ(log.count("It Can Be Sequence With joker"), 1);
}

TEST(Meld, SortKeepsTwinsInOrder) {
    CardPool pool;
    auto g = pool.parse("7H JK 7H 2C 7H");
    CardValue* first = g[0];
    CardValue* second = g[2];
    CardValue* third = g[4];
    SortCards(g);
    EXPECT_EQ(cardsText(g), "JK 2C 7H 7H 7H");
    EXPECT_EQ(g[2], first);
    EXPECT_EQ(g[3], second);
    EXPECT_EQ(g[4], third);
}

// GetMinCard / GetMaxCard move only within the first card's suit.
TEST(MeldQueries, MinMaxStayInTheFirstSuit) {
    struct Case {
        const char* cards;
        const char* min;
        const char* max;
    } cases[] = {{"5H 2S 3H 9H", "3H", "9H"},
                 {"KC 2C AC", "2C", "AC"},
                 {"7D", "7D", "7D"},
                 {"8S 2C", "8S", "8S"}};
    for (const auto& c : cases) {
        CardPool pool;
        auto hand = pool.parse(c.cards);
        EXPECT_EQ(cardText(*GetMinCard(hand)), c.min) << c.cards;
        EXPECT_EQ(cardText(*GetMaxCard(hand)), c.max) << c.cards;
    }
    EXPECT_EQ(GetMinCard({}), nullptr);
    EXPECT_EQ(GetMaxCard({}), nullptr);

    CardPool pool;
    auto hand = pool.parse("10S QS AS");
    EXPECT_EQ(cardText(*GetMaxCardLessThan(hand, *hand[2])), "QS");
    auto aceFirst = pool.parse("AS 5S");
    EXPECT_EQ(GetMaxCardLessThan(aceFirst, *aceFirst[0]), aceFirst[0]);  // the start stays
}

TEST(MeldQueries, ExpectedSequence) {
    struct Case {
        const char* hand;  // min is the first card, max the last
        int groupSize;
        const char* seq;
    } cases[] = {
        {"2C AC", 3, "AC 2C 3C"},  // ace low
        {"9S AS", 3, "AS 2S 3S 4S 5S 6S 7S 8S 9S"},
        {"10S AS", 5, "AS KS QS JS 10S"},  // ace high, descending
        {"QS AS", 2, "AS KS QS"},
        {"5S 7S", 3, "5S 6S 7S"},
        {"5S 7S", 5, "5S 6S 7S 8S 9S"},   // padded at the top
        {"QC KC", 5, "10C JC QC KC AC"},  // then below, once past the ace
        {"5S 7H", 3, ""},                 // suits differ
    };
    for (const auto& c : cases) {
        CardPool pool;
        auto hand = pool.parse(c.hand);
        SeqList seq = GetSeqFrom(*hand.front(), *hand.back(), hand, c.groupSize);
        std::vector<CardValue*> entries;
        for (CardValue& v : seq) entries.push_back(&v);
        EXPECT_EQ(cardsText(entries), c.seq) << c.hand << " n=" << c.groupSize;
    }
}

TEST(MeldQueries, JokersTwinsAndMembership) {
    CardPool pool;
    auto g = pool.parse("JK 4S 5S* 4S 9D", 5);
    EXPECT_EQ(getJokersCount(g), 2);
    const CardList jokers = getJokersCards(g);
    EXPECT_EQ(cardsText({jokers.begin(), jokers.end()}), "JK 5S*");
    const CardList naturals = getNonJokerCards(g);
    EXPECT_EQ(cardsText({naturals.begin(), naturals.end()}), "4S 4S 9D");
    EXPECT_TRUE(hasDuplicateCards(CardValue(kSpade, 4), g));
    EXPECT_FALSE(hasDuplicateCards(CardValue(kDiamond, 9), g));
    EXPECT_TRUE(hasDuplicateCards(CardValue::printedJoker(), pool.parse("JK JK")));
    EXPECT_TRUE(hasThisCard(CardValue(kSpade, 5), g));  // the joker flag is ignored
    EXPECT_FALSE(hasThisCard(CardValue(kHeart, 5), g));
}

// No hand holds more than 14 cards; a bigger group must still be safe to classify.
TEST(Meld, OversizedGroupIsDeadWoodWithoutOverrun) {
    CardPool pool;
    auto g = pool.parse("JK JK JK JK 2C 3C 4C 5C 6C 7C 8C 9C 10C JC QC KC AC 2D 3D 4D 5D");
    const MeldResult r = updateGroup(g);
    EXPECT_EQ(r.meld, Meld::DeadWood);
    EXPECT_EQ(r.points, CountPoints(g));
    EXPECT_EQ(r.display.at(20), 20);
    EXPECT_FALSE(CanBeRun(g));
    const CardList naturals = getNonJokerCards(g);
    EXPECT_EQ(naturals.size(), kMaxGroupCards);
    EXPECT_TRUE(naturals.overflowed());
}

}  // namespace
}  // namespace rummy
