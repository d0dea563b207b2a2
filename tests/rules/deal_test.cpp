/*
 * Follows dealGame from the first card to the turned joker: thirteen passes of one card per seat,
 * then the open card, then the joker, with printed jokers sent back to the bottom. Most decks are
 * laid out by hand, so each test knows which position holds which card, while the others fix the
 * random seed first. Hands, open card and stock point to the deck's own cards, which is why
 * marking the joker's rank shows in all of them. The last test fixes a complete seeded result as
 * text.
 */
#include "rules/deal.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/log.h"
#include "engine/random.h"
#include "rules/notation.h"

namespace rummy {
namespace {

std::string handText(std::span<CardValue* const> cards) {
    return cardsText(std::vector<CardValue*>(cards.begin(), cards.end()));
}

TEST(Deal, EachPassStartsAfterTheDealerAndEndsWithIt) {
    const auto two = dealingPass(2);
    // Seat 1 is the dealer in all three passes.
    EXPECT_EQ(std::vector<int>(two.begin(), two.end()), (std::vector<int>{2, 1}));
    const auto three = dealingPass(3);
    EXPECT_EQ(std::vector<int>(three.begin(), three.end()), (std::vector<int>{2, 3, 1}));
    const auto four = dealingPass(4);
    EXPECT_EQ(std::vector<int>(four.begin(), four.end()), (std::vector<int>{2, 3, 4, 1}));
}

TEST(Deal, CardsGoOutInDeckOrderSeatBySeat) {
    for (int players = 2; players <= 4; ++players) {
        eng::Random::seed(100 + players);
        Deck deck(kDeckCount);
        EXPECT_EQ(deck.getDeckCount(), 108);
        // Keeps the pointers in their starting order, because dealing takes cards out of the
        // deck's own list.
        const std::vector<CardValue*> before(deck.cardValuesList().begin(),
                                             deck.cardValuesList().end());
        int counter = -1;
        deck.onCountChanged = [&](int n) { counter = n; };

        const DealResult d = dealGame(deck, players);
        const auto pass = dealingPass(players);
        ASSERT_EQ(d.order.size(), 13 * players);
        for (int k = 0; k < d.order.size(); ++k) {
            EXPECT_EQ(d.order[k].card, before[k]);
            EXPECT_EQ(d.order[k].seat, pass[k % players]);
        }
        for (int seat = 1; seat <= players; ++seat) {
            ASSERT_EQ(d.hand(seat).size(), 13u);
            // The seat's i-th card is the one of pass i.
            int slot = 0;
            while (pass[slot] != seat) ++slot;
            // With three players seat 3 has slot 1, so its card of pass 2 is before[2 * 3 + 1],
            // the eighth card of the deck.
            for (int i = 0; i < 13; ++i) EXPECT_EQ(d.hand(seat)[i], before[i * players + slot]);
        }
        EXPECT_EQ(d.openCard, before[13 * players]);
        // The 2 are the open card and the joker: 108 - 52 - 2 = 54 for four players. Printed
        // jokers sent back don't change the sum, since they return to the stock.
        EXPECT_EQ(d.stockCount, 108 - 13 * players - 2);
        EXPECT_EQ(counter, d.stockCount);
    }
}

TEST(Deal, PrintedJokersTurnedGoToTheBottomInOrder) {
    // 52 fillers make up four full hands, so the parsed cards start at 52: the open 9D, two
    // printed jokers at 53 and 54, then 5S, which becomes the joker.
    std::vector<CardValue> order(52, CardValue(kClub, 3));
    order[3] = CardValue(kDiamond, 5);  // seat 1's first card: passes go 2, 3, 4, 1
    CardPool pool;
    for (CardValue* cv : pool.parse("9D JK JK 5S 5H 3D")) order.push_back(*cv);
    Deck deck = Deck::fromOrder(order);
    // The two printed jokers read the same as text, so only their addresses can show that they
    // kept their order at the bottom.
    const CardValue* first = deck.cardValuesList()[53];
    const CardValue* second = deck.cardValuesList()[54];

    eng::Log::Capture log;
    const DealResult d = dealGame(deck, 4);
    ASSERT_NE(d.joker.card, nullptr);
    EXPECT_EQ(cardText(*d.joker.card), "5S*");
    EXPECT_EQ(d.joker.sentBack, 2);
    EXPECT_EQ(log.count("<color=red>Joker Was Selected As Joker</color>"), 2);
    const auto stock = deck.cardValuesList();
    ASSERT_EQ(stock.size(), 4u);
    EXPECT_EQ(stock[2], first);
    EXPECT_EQ(stock[3], second);
    EXPECT_EQ(cardText(*stock[0]), "5H*");  // the rank is wild in the stock, every suit
    EXPECT_EQ(cardText(*stock[1]), "3D");
    EXPECT_EQ(cardText(*d.hand(1)[0]), "5D*");  // and in the hands
    EXPECT_EQ(cardText(*d.openCard), "9D");
}

TEST(Deal, TheOpenCardOfTheJokersRankIsMarkedToo) {
    // Two hands use up the 26 fillers, then 8H is opened and 8S turned. The open card leaves the
    // deck before the wild rank is known, so it has to be marked afterwards.
    std::vector<CardValue> order(26, CardValue(kClub, 3));
    CardPool pool;
    for (CardValue* cv : pool.parse("8H 8S 2C")) order.push_back(*cv);
    Deck deck = Deck::fromOrder(order);
    const DealResult d = dealGame(deck, 2);
    EXPECT_EQ(cardText(*d.openCard), "8H*");
    EXPECT_EQ(cardText(*d.joker.card), "8S*");
    EXPECT_EQ(cardText(*d.hand(2)[0]), "3C");
}

// One pack with four seats can leave only printed jokers to turn; that must end.
TEST(Deal, ADeckOfOnlyJokersTurnsNoJokerAndStopsShort) {
    std::vector<CardValue> order(26, CardValue(kHeart, 4));
    order.emplace_back(kHeart, 9);
    for (int i = 0; i < 3; ++i) order.push_back(CardValue::printedJoker());
    Deck deck = Deck::fromOrder(order);
    eng::Log::Capture log;
    const DealResult d = dealGame(deck, 2);
    EXPECT_EQ(d.joker.card, nullptr);
    // Each of the three is turned once and goes back, so the stock still holds 3 when the search
    // gives up.
    EXPECT_EQ(d.joker.sentBack, 3);
    EXPECT_EQ(d.stockCount, 3);

    // Ten cards for four seats run out in the third pass, after 4 + 4 + 2, so nothing is left to
    // open or to turn.
    Deck small = Deck::fromOrder(std::vector<CardValue>(10, CardValue(kSpade, 6)));
    const DealResult s = dealGame(small, 4);
    EXPECT_EQ(s.order.size(), 10);
    EXPECT_EQ(s.openCard, nullptr);
    EXPECT_EQ(s.joker.card, nullptr);
    EXPECT_EQ(s.stockCount, 0);
}

// Pins the shuffle and the deal together: a change to either shows here.
TEST(Deal, GoldenFirstDealOfSeven) {
    eng::Random::seed(7);
    Deck deck(kDeckCount);
    const DealResult d = dealGame(deck, 4);
    EXPECT_EQ(handText(d.hand(2)), "QC 7S 9S 9D 9D KH 3C 3D 2S AC AH 8S 3C");
    // The jacks carry a star because JD was turned, which makes their rank wild in every suit.
    EXPECT_EQ(handText(d.hand(4)), "JH* 7S 5D 8D 3S 5S 2S 4H 8C 6D 9C AS 9S");
    EXPECT_EQ(handText(d.hand(1)), "10C 3H 5H JC* 4S 8C 3S KC 7H 7C JS* KC 10D");
    EXPECT_EQ(cardText(*d.openCard), "QD");
    EXPECT_EQ(cardText(*d.joker.card), "JD*");
    EXPECT_EQ(d.stockCount, 54);
}

}  // namespace
}  // namespace rummy
