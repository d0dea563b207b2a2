/*
 * Compares card points, ordering, names, face indexes, seat order and notation with literal
 * expected values. Most CardValue checks build their cards from text through parseCard, so a
 * change in the parser can show up in them too; it has its own table further down.
 * Seats::noOfPlayer is the one piece of shared state a test changes, and it is put back
 * afterwards.
 */
#include "rules/card_value.h"

#include <gtest/gtest.h>

#include "rules/enums.h"
#include "rules/notation.h"
#include "rules/seats.h"

namespace rummy {
namespace {

// These numbers are stored in preferences and index clip and picture lists.
static_assert(static_cast<int>(Meld::InitSeq) == 5 && static_cast<int>(Meld::DeadWood) == 4);
static_assert(static_cast<int>(ThemeItem::CardFace) == 1 &&
              static_cast<int>(ThemeItem::Table) == 4);
static_assert(static_cast<int>(Language::Gujarati) == 2);

// The parse result is dereferenced unchecked, so only valid notation may be passed here.
CardValue card(const char* text) {
    return *parseCard(text);
}

// The joker flag wins over the rank, so 5S* counts 0; jack to ace count 10 like the ten.
TEST(CardValue, PointsFollowRankAndJokerFlag) {
    struct Case {
        const char* card;
        int points;
    } cases[] = {{"7H", 7},  {"2C", 2},  {"9D", 9},  {"10S", 10}, {"JC", 10},
                 {"QD", 10}, {"KH", 10}, {"AS", 10}, {"JK", 0},   {"5S*", 0}};
    for (const auto& c : cases) EXPECT_EQ(card(c.card).GetPoints(), c.points) << c.card;
    // A blank value (suit 0) is worth nothing even without the joker flag.
    EXPECT_EQ(CardValue().GetPoints(), 0);
}

TEST(CardValue, EqualityIgnoresJokerFlagAndOrderIsSuitThenRank) {
    EXPECT_TRUE(card("QS").equals(card("QS")));
    EXPECT_TRUE(card("5S").equals(card("5S*")));
    EXPECT_TRUE(card("JK").equals(card("JK")));
    EXPECT_FALSE(card("QS").equals(card("QH")));

    // The sign gives the direction and the size tells what decided it: 2 for suit, 1 for rank. 2S
    // against KC gives 2 because suit is compared before rank.
    EXPECT_EQ(card("2S").IsGreterThan(card("KC")), 2);
    EXPECT_EQ(card("KC").IsGreterThan(card("2S")), -2);
    EXPECT_EQ(card("4H").IsGreterThan(card("9H")), -1);
    EXPECT_EQ(card("9H").IsGreterThan(card("4H")), 1);
    EXPECT_EQ(card("9H").IsGreterThan(card("9H*")), 0);
    EXPECT_EQ(card("JK").IsGreterThan(card("2C")), -2);  // printed jokers sort first
}

TEST(CardValue, NamesAndFaceIndexes) {
    EXPECT_EQ(getSuit(0), "0");
    EXPECT_EQ(getSuit(1), "Club");
    EXPECT_EQ(getSuit(4), "Spade");
    EXPECT_EQ(getRank(0), "Joker");
    EXPECT_EQ(getRank(7), "7");
    EXPECT_EQ(getRank(14), "Ace");
    EXPECT_EQ(getRank(15), "<color=red>NC</color>");
    EXPECT_EQ(meldName(Meld::SecondRun), "SecondRun");
    EXPECT_EQ(languageName(Language::Hindi), "Hindi");

    // Thirteen faces per suit, from the two up: (3 - 1) * 13 + (12 - 2) = 36. The printed joker
    // comes after the ace of spades, and a suit out of range gives -1.
    EXPECT_EQ(cardFaceIndex(3, 12), 36);
    EXPECT_EQ(cardFaceIndex(0, 0), 52);
    EXPECT_EQ(cardFaceIndex(1, 2), 0);
    EXPECT_EQ(cardFaceIndex(4, 14), 51);
    EXPECT_EQ(cardFaceIndex(5, 2), -1);
}

TEST(MathUtil, NextSeatWrapsToOne) {
    struct Case {
        int players, current, next;
    } cases[] = {{4, 1, 2}, {4, 3, 4}, {4, 4, 1}, {2, 2, 1}, {2, 1, 2}, {3, 0, 1}, {3, 3, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(MathUtil::getNextPlayerId(c.current, c.players), c.next)
            << c.players << " players, seat " << c.current;
    // A zero count would divide by zero; it reads as one seat.
    EXPECT_EQ(MathUtil::getNextPlayerId(3, 0), 1);

    // The one-argument form reads this static count. EXPECT carries on after a failure, where
    // ASSERT would return, so the restoring line is still reached.
    const int saved = Seats::noOfPlayer;
    Seats::noOfPlayer = 3;
    EXPECT_EQ(MathUtil::getNextPlayerId(3), 1);
    EXPECT_EQ(MathUtil::getNextPlayerId(2), 3);
    Seats::noOfPlayer = saved;
}

TEST(Notation, ParsesAndPrintsEveryForm) {
    struct Case {
        const char* in;
        int suit, rank;
        bool joker;
        const char* out;
    } cases[] = {
        {"4S", kSpade, 4, false, "4S"},     {"10H", kHeart, 10, false, "10H"},
        {"TD", kDiamond, 10, false, "10D"}, {"jc", kClub, 11, false, "JC"},
        {"AH", kHeart, 14, false, "AH"},    {"JK", 0, 0, true, "JK"},
        {"5S*", kSpade, 5, true, "5S*"},    {"KD", kDiamond, 13, false, "KD"},
    };
    for (const auto& c : cases) {
        const auto v = parseCard(c.in);
        ASSERT_TRUE(v) << c.in;
        EXPECT_EQ(v->suit, c.suit) << c.in;
        EXPECT_EQ(v->rank, c.rank) << c.in;
        EXPECT_EQ(v->isJoker(), c.joker) << c.in;
        EXPECT_EQ(cardText(*v), c.out);
    }
    // The star is refused on a printed joker, as are a missing suit (10) and trailing characters
    // (4SS).
    for (const char* bad : {"", "1S", "11S", "4X", "S4", "JK*", "10", "AA", "4SS"})
        EXPECT_FALSE(parseCard(bad)) << bad;
}

TEST(Notation, PoolNamesTheBadWordAndMarksTheWildRank) {
    CardPool pool;
    const auto cards = pool.parse("  4S 5H\t5S JK ", 5);
    ASSERT_EQ(cards.size(), 4u);
    EXPECT_EQ(cardsText(cards), "4S 5H* 5S* JK");
    try {
        pool.parse("4S XQ 6S");
        FAIL() << "no error";
    } catch (const NotationError& e) {
        EXPECT_EQ(e.word, "XQ");
        EXPECT_NE(std::string(e.what()).find("'XQ'"), std::string::npos);
    }
}

}  // namespace
}  // namespace rummy
