// The bot's hand arrangement: the deal, the wild-joker announcement, and the steps of the
// re-arrangement pass (pull-in, free jokers, sets, the last loose card, jokers before a show).
#include <gtest/gtest.h>

#include "bot_test_util.h"

using namespace rummy;
using rummy::test::displayed;
using rummy::test::listed;
using rummy::test::TestHand;
using rummy::test::text;

TEST(BotArrangement, TheDealGroupsBySuitAndTakesPureRunsOff) {
    TestHand t;
    t.deal("3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D");
    BotCardGroup* low = t.groupOf("3H");
    BotCardGroup* high = t.groupOf("9H");
    ASSERT_NE(low, high);
    EXPECT_EQ(text(*low), "3H 4H 5H");
    EXPECT_EQ(text(*high), "9H 10H JH");
    EXPECT_EQ(low->meld, Meld::PrimeRun);
    EXPECT_EQ(high->meld, Meld::PrimeRun);
    EXPECT_TRUE(t.hand.isUpdatedCards);
    for (const BotCard* c : t.hand.cardsObj) {
        EXPECT_TRUE(c->isFaceUp);
        EXPECT_FALSE(c->draggable);
        EXPECT_FALSE(c->buttonEnabled);
    }

    // The deal shows spades, hearts, diamonds, clubs, then the printed jokers. Each run is then
    // moved to the end in that order, so the joker's group comes first.
    TestHand runs;
    runs.deal("2C 3C 4C 5D 6D 7D 8H 9H 10H JS QS KS JK");
    EXPECT_EQ(displayed(runs.hand), "[JK] [JS QS KS] [8H 9H 10H] [5D 6D 7D] [2C 3C 4C]");
    EXPECT_EQ(runs.hand.pureSeq, 4);
    EXPECT_EQ(runs.hand.points, 0);
}

TEST(BotArrangement, PrintedJokersWaitForAPureRun) {
    TestHand none;
    none.deal("2C 5C 9C 3D 7D JD 4H 8H QH 6S 10S JK JK");
    EXPECT_EQ(text(*none.groupOf("JK")), "JK JK");
    EXPECT_EQ(none.hand.pureSeq, 0);
    EXPECT_EQ(none.hand.availableJokers.size(), 2);

    // With a pure run, each free joker goes to the first near run of the group list.
    TestHand pure;
    pure.deal("3H 4H 5H 7C 9C JD KD 2S 6S 10S QC JK JK");
    EXPECT_EQ(pure.hand.pureSeq, 1);
    EXPECT_EQ(pure.hand.seconSeq, 2);
    EXPECT_EQ(pure.groupOf("7C")->meld, Meld::SecondRun);
    EXPECT_EQ(pure.groupOf("JD")->meld, Meld::SecondRun);
    EXPECT_TRUE(pure.hand.hasRequiredMelding());
}

TEST(BotArrangement, SetsFormOnlyOnceTheTwoRunsAreHeld) {
    TestHand none;
    none.deal("KC KD 2H 5H 9H 3S 7S JS 4D 8D 6C 10C QH");
    EXPECT_NE(none.groupOf("KC"), none.groupOf("KD"));
    // Without the runs every card counts, up to 80.
    EXPECT_EQ(none.hand.points, 80);

    TestHand melded;
    melded.deal("2H 3H 4H 7S JK 9S KC KD 5D 9D 6C 10C QH");
    BotCardGroup* kings = melded.groupOf("KC");
    ASSERT_EQ(kings, melded.groupOf("KD"));
    EXPECT_EQ(text(*kings), "KC KD");
    EXPECT_TRUE(kings->canBeSet);
    EXPECT_EQ(kings->requiredJoker, 1);
    EXPECT_EQ(text(kings->missingCards.span()), "KH KS");
}

TEST(BotArrangement, PullInMovesLooseCardsToTheFirstGroupMissingThem) {
    struct Case {
        int wild;
        std::vector<const char*> groups;
        const char* moved;  // the card that should move
        const char* into;   // the group it joins, after the move
    } cases[] = {
        {0, {"5H 7H", "6H 9C"}, "6H", "5H 6H 7H"},
        // The first of two groups listing the card in the group list takes it; the next run
        // of the step then pulls the 5 into the new pure run.
        {0, {"7H 8H", "5H 7H", "6H 2C"}, "6H", "5H 6H 7H 8H"},
        // A near run takes a wild joker of its missing value ...
        {6, {"5D 7D", "6D 2S"}, "6D*", "5D 6D* 7D"},
        // ... a run never takes a joker this way.
        {8, {"5H 6H 7H", "8H 2S"}, "8H*", "8H* 2S"},
    };
    for (const Case& c : cases) {
        TestHand t;
        t.wild = c.wild;
        for (const char* g : c.groups) t.group(g);
        t.hand.forEachGroupShown([](BotCardGroup& g) { g.FindMissingCards(); });
        t.hand.CheckWithInGrpForRequiredCards(6);
        SCOPED_TRACE(c.moved);
        EXPECT_EQ(text(*t.groupOf(c.moved)), c.into);
    }
}

TEST(BotArrangement, AGroupEmptiedDuringThePullInTakesNothingIn) {
    // The impure run takes both cards of the near run 5-7, which had picked the loose second
    // 6H; the emptied group takes nothing in, so that 6H stays in a live group of the hand.
    TestHand t;
    for (const char* g : {"JK 4H 6H", "5H 7H", "6H 9C"}) t.group(g);
    t.hand.forEachGroupShown([](BotCardGroup& g) { g.FindMissingCards(); });
    t.hand.CheckWithInGrpForRequiredCards(6);
    EXPECT_EQ(listed(t.hand), "[JK 4H 5H 6H 7H] [9C 6H]");
    for (const BotCard* c : t.hand.cardsObj) {
        ASSERT_NE(c->groupParent, nullptr);
        EXPECT_TRUE(c->groupParent->alive());
    }
}

TEST(BotArrangement, TheLastLooseCardJoinsTwoFreeJokers) {
    TestHand t;
    for (const char* g : {"2C 3C 4C", "5D 6D 7D", "9H 10H JH", "KS KH KD", "7S", "JK JK"})
        t.group(g);
    t.hand.UpdateRequiredCards();
    BotCardGroup* g = t.groupOf("7S");
    EXPECT_EQ(text(*g), "JK JK 7S");
    EXPECT_EQ(g->meld, Meld::SecondRun);

    // After a draw, of two loose cards the first in hand order stays alone.
    TestHand d;
    for (const char* g2 : {"2C 3C 4C", "5D 6D 7D", "9H 10H JH", "KS KH KD", "7S", "2D", "JK JK"})
        d.group(g2);
    d.hand.canDiscardCard = true;
    d.hand.UpdateRequiredCards();
    EXPECT_EQ(text(*d.groupOf("7S")), "7S");
    EXPECT_EQ(text(*d.groupOf("2D")), "JK JK 2D");
}

TEST(BotArrangement, LooseJokersJoinAMeldWhenTheBotCanShow) {
    TestHand t;
    for (const char* g : {"2C 3C 4C", "9H 10H JH", "5D JK 7D", "KS KH KD", "7S", "JK"}) t.group(g);
    t.hand.currentTurn = t.hand.playerID;
    t.hand.canDiscardCard = true;
    t.hand.UpdateRequiredCards();
    EXPECT_EQ(text(*t.groupOf("5D")), "JK JK 5D 7D");
    EXPECT_EQ(t.groupOf("5D")->meld, Meld::SecondRun);
}

TEST(BotArrangement, TheWildJokerMarksCardsButKeepsTheAnalysis) {
    TestHand t;
    t.deal("4S 6S 9D 2C 7C QC 3H 8H KH 5D JD AD 4D");
    BotCardGroup* spades = t.groupOf("4S");
    const std::string before = text(spades->missingCards.span());
    const Meld meld = spades->meld;
    t.hand.OnJokerSelected(CardValue(kHeart, 9));
    BotCard* nine = t.card("9D*");
    ASSERT_NE(nine, nullptr);
    EXPECT_TRUE(nine->badge);
    EXPECT_EQ(spades->meld, meld);
    EXPECT_EQ(text(spades->missingCards.span()), before);
    // A rank the bot does not hold changes nothing.
    t.hand.OnJokerSelected(CardValue(kHeart, 10));
    int jokers = 0;
    for (const BotCard* c : t.hand.cardsObj) jokers += c->cardValue->isJoker();
    EXPECT_EQ(jokers, 1);
}
