// A bot's group: classification on the shared meld rules with the bot's display, the analysis
// of missing cards and joker needs (before and after the hand holds its two runs), discard
// candidates, splitting, and the group's end when its last card leaves.
#include <gtest/gtest.h>

#include "bot_test_util.h"

using namespace rummy;
using rummy::test::listed;
using rummy::test::shown;
using rummy::test::TestHand;
using rummy::test::text;

TEST(BotCardGroup, ClassifiesLikeTheHandAndShowsTheBotsWay) {
    struct Case {
        const char* cards;
        int wild;
        Meld meld;
        const char* shown;
    } cases[] = {
        {"5H 6H 7H", 0, Meld::PrimeRun, "5H 6H 7H"},
        {"2S 3S AS", 0, Meld::PrimeRun, "AS 2S 3S"},  // ace low, shown first
        {"QS KS AS", 0, Meld::PrimeRun, "QS KS AS"},
        {"4S 5S 6S", 5, Meld::PrimeRun, "4S 5S* 6S"},  // a wild joker in its own place
        {"JK JK JK", 0, Meld::SecondRun, "JK JK JK"},
        {"JK JK", 0, Meld::DeadWood, "JK JK"},
        {"5H 7H JK", 0, Meld::SecondRun, "5H JK 7H"},
        {"5H 7H 9D", 9, Meld::SecondRun, "5H 9D* 7H"},
        {"5H 8H JK", 0, Meld::DeadWood, "JK 5H 8H"},
        {"5H JK JK", 0, Meld::SecondRun, "5H JK JK"},
        {"5H 6H 6H 7H", 0, Meld::DeadWood, "5H 6H 6H 7H"},  // twins from two packs
        {"KC KD KH", 0, Meld::Set, "KC KD KH"},
        {"KC KD KH JK", 0, Meld::Set, "JK KC KD KH"},
        {"KC KH JK", 0, Meld::Set, "JK KC KH"},
        {"KC JK JK", 0, Meld::SecondRun, "JK KC JK"},  // the run test comes first
        // The bot keeps the ace of an ace-high run last (the human's shows it first).
        {"QH AH JK", 0, Meld::SecondRun, "QH JK AH"},
        {"2H 3H AH JK", 0, Meld::SecondRun, "AH 2H 3H JK"},
    };
    for (const Case& c : cases) {
        TestHand t;
        t.wild = c.wild;
        BotCardGroup* g = t.group(c.cards);
        ASSERT_NE(g, nullptr) << c.cards;
        EXPECT_EQ(g->meld, c.meld) << c.cards;
        EXPECT_EQ(shown(*g), c.shown) << c.cards;
        EXPECT_EQ(g->stripe, stripeColour(c.meld)) << c.cards;
    }
}

namespace {
// A hand that already holds its two runs, one of them pure, plus the group under test.
struct Melded {
    TestHand t;
    BotCardGroup* g = nullptr;
    Melded(const char* cards, bool withRuns, int wild = 0) {
        t.wild = wild;
        if (withRuns) {
            t.group("2C 3C 4C");
            t.group("9D JD JK");
        }
        g = t.group(cards);
        g->FindMissingCards();
    }
};
}  // namespace

TEST(BotCardGroup, FindMissingCardsListsWhatCompletesOrExtendsTheGroup) {
    struct Case {
        const char* cards;
        bool withRuns;
        const char* missing;
        int requiredJoker;
        bool canBeSeq, canBeSet;
        const char* discard;
    } cases[] = {
        {"5H 6H 7H", false, "4H 8H", 1, true, false, ""},
        {"2H 3H 4H", false, "AH 5H", 1, true, false, ""},
        {"QH KH AH", false, "JH", 1, true, false, ""},
        {"AH 2H 3H", false, "AH", 1, true, false, ""},  // its own ace, not the 4
        {"5H 7H", false, "6H", 1, true, false, ""},
        {"5H 8H", false, "", -1, false, false, "5H 8H"},
        // An impure run: the cards its jokers stand for, then below and above.
        {"5H JK 7H", false, "6H 4H 8H", 1, true, false, ""},
        {"5H 6H 6H", false, "", -1, false, false, "5H 6H 6H"},  // twins: a discard candidate
        // The span follows the first natural's suit only.
        {"5C 5H", false, "", 0, false, false, "5C 5H"},
        // Before the two runs a pair of kings is thrown; afterwards it is a near set.
        {"KC KH", false, "", 0, false, false, "KC KH"},
        {"KC KH", true, "KD KS", 1, false, true, ""},
        // A printed joker sorts first and spoils the set analysis.
        {"KC KH JK", true, "", 0, false, false, ""},
        // A printed joker makes the ace low on the span (rank 0 there): 2 and 3 are listed.
        {"QH AH JK", false, "2H 3H JH", 1, true, false, ""},
    };
    for (const Case& c : cases) {
        Melded m(c.cards, c.withRuns);
        SCOPED_TRACE(c.cards);
        EXPECT_EQ(text(m.g->missingCards.span()), c.missing);
        EXPECT_EQ(m.g->requiredJoker, c.requiredJoker);
        EXPECT_EQ(m.g->canBeSeq, c.canBeSeq);
        EXPECT_EQ(m.g->canBeSet, c.canBeSet);
        EXPECT_EQ(text(m.g->discardCard.span()), c.discard);
    }
}

TEST(BotCardGroup, SetAnalysisGivesUpTheJokersOfAFullSet) {
    // Three sevens and a wild nine sorted last: the nine leaves for a group of its own.
    Melded m("7C 7D 7H 9S", true, 9);
    EXPECT_EQ(text(*m.g), "7C 7D 7H");
    EXPECT_EQ(text(m.g->missingCards.span()), "7S");
    EXPECT_TRUE(m.g->canBeSet);
    BotCardGroup* jokers = m.t.groupOf("9S*");
    ASSERT_NE(jokers, m.g);
    EXPECT_EQ(text(*jokers), "9S*");
    // Twins never make a set.
    Melded twins("7H 7H", true);
    EXPECT_FALSE(twins.g->canBeSet);
    EXPECT_EQ(text(twins.g->discardCard.span()), "7H 7H");
}

TEST(BotCardGroup, CreatePureSequenceTakesOnlyARunThatEndsTheGroup) {
    TestHand t;
    BotCardGroup* g = t.group("3H 4H 5H 9H 10H JH");
    g->CreatePureSequence();
    EXPECT_EQ(listed(t.hand), "[3H 4H 5H] [9H 10H JH]");
    EXPECT_EQ(g->meld, Meld::PrimeRun);

    TestHand u;
    u.group("3H 4H 5H 9H 10H QH")->CreatePureSequence();
    EXPECT_EQ(listed(u.hand), "[3H 4H 5H 9H 10H QH]");

    // A whole pure run moves into a new group at the end of the display; the old one goes.
    TestHand w;
    BotCardGroup* run = w.group("5S 6S 7S");
    w.group("KD");
    run->CreatePureSequence();
    EXPECT_FALSE(run->alive());
    EXPECT_EQ(rummy::test::displayed(w.hand), "[KD] [5S 6S 7S]");
}

TEST(BotCardGroup, CreateSequencesCutsAtGapsOfOneCard) {
    TestHand t;
    BotCardGroup* g = t.group("2S 3S 5S 6S 9S");
    ASSERT_EQ(g->meld, Meld::DeadWood);
    g->CreateSequences();
    EXPECT_EQ(listed(t.hand), "[9S] [2S 3S] [5S 6S]");

    // A run stays whole; a gap of one card closes a piece only once it holds two cards.
    TestHand u;
    u.group("2S 4S 5S 9D")->CreateSequences();
    EXPECT_EQ(listed(u.hand), "[9D] [2S 4S 5S]");
    TestHand w;
    w.group("5H 6H 7H")->CreateSequences();
    EXPECT_EQ(listed(w.hand), "[5H 6H 7H]");
}

TEST(BotCardGroup, JokersThatMayLeaveAGroup) {
    // A wild joker standing in its own place may leave when the rest stays a pure run; the
    // joker asked about is put back at the end of the list until the next update.
    TestHand t;
    t.wild = 4;
    BotCardGroup* run = t.group("4S 5S 6S 7S");
    EXPECT_TRUE(run->canSplit(t.card("4S*")));
    EXPECT_EQ(text(*run), "5S 6S 7S 4S*");
    TestHand u;
    u.wild = 5;
    BotCardGroup* held = u.group("4S 5S 6S 7S");
    EXPECT_FALSE(held->canSplit(u.card("5S*")));
    EXPECT_EQ(text(*held), "4S 6S 7S 5S*");
    BotCardGroup* short3 = t.group("8D 9D 10D");
    EXPECT_FALSE(short3->canSplit(t.card("9D")));  // three cards or fewer stay whole
    EXPECT_TRUE(t.group("5H JK JK")->canBreakTwoJoker());
}

TEST(BotCardGroup, TheLastCardLeavingEndsTheGroup) {
    TestHand t;
    BotCardGroup* a = t.group("5H");
    BotCardGroup* b = t.group("KD KS");
    b->addCard(t.card("5H"));
    EXPECT_FALSE(a->alive());
    EXPECT_EQ(listed(t.hand), "[KD 5H KS]");
    EXPECT_EQ(rummy::test::displayed(t.hand), "[KD 5H KS]");
    // A card already in the group only updates it.
    b->addCard(t.card("5H"));
    EXPECT_EQ(b->GetCardsCount(), 3);
    EXPECT_EQ(t.card("5H")->groupParent, b);
}
