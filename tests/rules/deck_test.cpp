/*
 * Checks the deck as a list whose front is the top: dealing takes from the front, added cards go
 * to the back, and each deal reports the count left. It covers building packs, shuffling, looking
 * at a place and marking the wild rank. Cards are handed out as pointers, so many checks compare
 * addresses, and a dealt card must outlive changes to the deck it came from. setJoker reaches only
 * the cards still in stock, while markWildEverywhere reaches the dealt ones too.
 */
#include "rules/deck.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "engine/random.h"

namespace rummy {
namespace {

// Clubs from 2 up to the ace, starting over after 13. Longer lists hold equal cards, so the tests
// tell them apart by address.
std::vector<CardValue> values(int n) {
    std::vector<CardValue> v;
    for (int i = 0; i < n; ++i) v.emplace_back(kClub, 2 + i % 13);
    return v;
}

TEST(Deck, PacksHoldEveryCardOnceAndTwoPrintedJokers) {
    eng::Random::seed(3);
    EXPECT_EQ(Deck(1).getDeckCount(), 54);

    // Two packs of 52 + 2 make 108: four printed jokers and 52 different cards seen twice each.
    Deck deck(2);
    ASSERT_EQ(deck.getDeckCount(), 108);
    std::map<std::pair<int, int>, int> seen;
    int printed = 0;
    for (const CardValue* cv : deck.cardValuesList()) {
        if (cv->suit == kJokerSuit) {
            EXPECT_EQ(cv->rank, 0);
            EXPECT_TRUE(cv->isJoker());
            ++printed;
        } else {
            EXPECT_FALSE(cv->isJoker());
            ++seen[{cv->suit, cv->rank}];
        }
    }
    EXPECT_EQ(printed, 4);
    EXPECT_EQ(seen.size(), 52u);
    for (const auto& [card, n] : seen) EXPECT_EQ(n, 2) << card.first << "/" << card.second;
}

// j is drawn from 0..i-1, never i: one pass is a single cycle through every place.
TEST(Deck, ShuffleIsOneCycleThroughEveryPlace) {
    for (int n : {2, 3, 10, 54}) {
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            eng::Random::seed(seed);
            auto order = values(n);
            Deck deck = Deck::fromOrder(order);
            std::map<const CardValue*, int> placeOf;
            for (int i = 0; i < n; ++i) placeOf[deck.cardValuesList()[i]] = i;
            deck.shuffleDeck();
            std::vector<int> movedTo(n);  // old place -> new place
            for (int i = 0; i < n; ++i) movedTo[placeOf[deck.cardValuesList()[i]]] = i;
            int cycle = 0, at = 0;
            // Starts at place 0 and keeps going to where the card of the current place went. With
            // three cards, 0 to 2 to 1 to 0 takes 3 steps, the full count, so no card stayed put.
            // The limit on cycle ends the walk if the path never comes back to 0.
            do {
                at = movedTo[at];
                ++cycle;
            } while (at != 0 && cycle <= n);
            EXPECT_EQ(cycle, n) << "n=" << n << " seed=" << seed;
        }
    }
    // With one card or none there is nothing to swap, and the shuffle must simply return.
    Deck one = Deck::fromOrder(values(1));
    one.shuffleDeck();
    EXPECT_EQ(one.getDeckCount(), 1);
    Deck empty;
    empty.shuffleDeck();
    EXPECT_FALSE(empty.hasCardValues());
}

TEST(Deck, DealTakesTheTopAndReportsTheCountLeft) {
    auto order = values(3);
    Deck deck = Deck::fromOrder(order);
    std::vector<int> counts;
    // Set after the deck is built, so the list holds the reports of the three deals alone.
    deck.onCountChanged = [&](int n) { counts.push_back(n); };
    const CardValue* top = deck.cardValuesList()[0];
    EXPECT_EQ(deck.dealCardValue(), top);
    deck.dealCardValue();
    deck.dealCardValue();
    EXPECT_FALSE(deck.hasCardValues());
    EXPECT_EQ(deck.getDeckCount(), 0);
    EXPECT_EQ(counts, (std::vector<int>{2, 1, 0}));
    // An empty deck gives nothing rather than failing; the counter is not touched.
    EXPECT_EQ(deck.dealCardValue(), nullptr);
    EXPECT_EQ(counts.size(), 3u);
}

TEST(Deck, SetJokerMarksTheRankInEverySuitLeftInTheStock) {
    eng::Random::seed(11);
    Deck deck(2);
    CardValue* dealt = nullptr;
    while (!dealt || dealt->rank != 7) dealt = deck.dealCardValue();
    // Only the rank of this card matters; hearts stands for every suit.
    deck.setJoker(CardValue(kHeart, 7));
    int sevens = 0;
    for (const CardValue* cv : deck.cardValuesList()) {
        EXPECT_EQ(cv->isJoker(), cv->rank == 7 || cv->suit == kJokerSuit);
        if (cv->rank == 7) ++sevens;
    }
    // Two packs hold eight sevens, and the loop above stopped at the first one dealt.
    EXPECT_EQ(sevens, 7);
    EXPECT_FALSE(dealt->isJoker());  // only the stock is marked here

    // The game-wide mark reaches the dealt card too, and leaves other ranks alone.
    deck.markWildEverywhere(CardValue(kHeart, 7));
    EXPECT_TRUE(dealt->isJoker());
    for (const CardValue* cv : deck.cardValuesList())
        EXPECT_EQ(cv->isJoker(), cv->rank == 7 || cv->suit == kJokerSuit);
}

TEST(Deck, ShowCardValueOutsideTheStockIsBlank) {
    auto order = values(2);
    Deck deck = Deck::fromOrder(order);
    // The same address shows that the stock's own card is returned and not a copy.
    EXPECT_EQ(&deck.showCardValue(1), deck.cardValuesList()[1]);
    for (int i : {-1, 2, 1000}) {
        const CardValue& blank = deck.showCardValue(i);
        EXPECT_EQ(blank.suit, 0);
        EXPECT_EQ(blank.rank, 0);
        // The blank shares suit 0 and rank 0 with a printed joker, and only the flag tells them
        // apart.
        EXPECT_FALSE(blank.isJoker());
    }
}

// Values are shared by pointer, so rebuilding or moving the deck must not pull them away.
TEST(Deck, ValuesStayValidAcrossRebuildAndMove) {
    eng::Random::seed(5);
    Deck deck(1);
    CardValue* held = deck.dealCardValue();
    // A copy of the value, to compare with what the pointer still shows after the rebuild and the
    // move.
    const CardValue before = *held;
    deck.createDeck(2);
    EXPECT_EQ(deck.getDeckCount(), 108);
    Deck moved = std::move(deck);
    // Writes through the old pointer. The comparison that follows still holds, because equals
    // ignores the joker flag.
    held->setIsJoker(true);
    EXPECT_TRUE(held->equals(before));
    EXPECT_EQ(moved.getDeckCount(), 108);
    moved.addCardValue(held);
    EXPECT_EQ(moved.cardValuesList().back(), held);
}

}  // namespace
}  // namespace rummy
