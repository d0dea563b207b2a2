// The bots' card predicates: the required melding, three-card run partners in their order of
// trial, and completion with a joker.
#include "bots/bot_helper.h"

#include <gtest/gtest.h>

#include "bot_test_util.h"

using namespace rummy;
using rummy::test::TestHand;
using rummy::test::text;

TEST(BotHelper, RequiredMeldingIsTwoRunsOneOfThemPure) {
    struct Case {
        std::vector<const char*> groups;
        bool required;
    } cases[] = {
        {{"5H 6H 7H"}, false},
        {{"5H JK 7H", "9S JK JS"}, false},
        {{"5H 6H 7H", "9S JK JS"}, true},
        {{"5H 6H 7H", "2C 3C 4C"}, true},
        {{"5H 6H 7H", "KC KD KH", "QC QD QH"}, false},  // sets never count
    };
    for (const Case& c : cases) {
        TestHand t;
        for (const char* g : c.groups) t.group(g);
        EXPECT_EQ(BotHelper::hasRequiredMelding(t.hand.groupedCards.span()), c.required)
            << c.groups.size();
        EXPECT_EQ(t.hand.hasRequiredMelding(), c.required);
    }
}

TEST(BotHelper, RunPartnersAreTriedInTheirOrder) {
    struct Case {
        const char* card;
        std::vector<const char*> groups;
        const char* partners;  // "" for none
    } cases[] = {
        {"7H", {"8H 9H 2C"}, "8H 9H"},
        {"7H", {"5H 6H 2C"}, "6H 5H"},
        {"7H", {"6H 8H 2C"}, "8H 6H"},
        {"AS", {"KS QS 2C"}, "KS QS"},
        {"AS", {"2S 3S 9C"}, "2S 3S"},
        {"AS", {"KS 2S 9C"}, ""},
        {"3C", {"AC 2C 4C 9D"}, "AC 2C"},  // (ace, 2) before (2, 4)
        {"KD", {"JD QD 2C"}, "JD QD"},
        {"JK", {"2C 3C 4C"}, ""},
        // A partner in a pure run does not count, even with a second copy elsewhere: the first
        // copy in hand order decides.
        {"7H", {"8H 9H 10H", "8H 9H"}, ""},
    };
    for (const Case& c : cases) {
        TestHand t;
        for (const char* g : c.groups) t.group(g);
        const CardValue cv = *parseCard(c.card);
        const auto pair = BotHelper::getMakingSeq(cv, t.hand.cardsObj.span());
        SCOPED_TRACE(c.card);
        EXPECT_EQ(pair ? text(pair->span()) : "", c.partners);
        EXPECT_EQ(BotHelper::isMakingSeq(cv, t.hand.cardsObj.span()), *c.partners != 0);
    }
}

TEST(BotHelper, CompletionWithAJokerNeedsALooseNeighbour) {
    struct Case {
        const char* card;
        std::vector<const char*> groups;
        bool seq, set;
    } cases[] = {
        {"2D", {"AD 9C"}, true, false},      // the ace in a dead-wood group
        {"2D", {"AD AC AH"}, false, false},  // the ace in a set
        {"2D", {"2D 3D 9C"}, false, false},  // already held
        {"9C", {"9H 2S"}, false, true},     {"JK", {"9H 2S", "JK"}, false, false},
    };
    for (const Case& c : cases) {
        TestHand t;
        for (const char* g : c.groups) t.group(g);
        const CardValue cv = *parseCard(c.card);
        SCOPED_TRACE(c.card);
        EXPECT_EQ(BotHelper::isMakingSeqWithJoker(cv, t.hand.cardsObj.span()), c.seq);
        EXPECT_EQ(BotHelper::isMakingSetWithJoker(cv, t.hand.cardsObj.span()), c.set);
        // The bot's own forms also need a joker it may move.
        EXPECT_FALSE(t.hand.isMakingSeqWithJoker(cv));
    }
    EXPECT_EQ(text(BotHelper::getSetCardsValues(*parseCard("9H")).span()), "9C 9D 9S");
    EXPECT_TRUE(BotHelper::getSetCardsValues(CardValue::printedJoker()).empty());
}
