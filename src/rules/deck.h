#pragma once
// The cards of one game, from the shuffle to the declaration.
//
// Ownership: the Deck owns every CardValue of its game in `storage_`, whose elements never move
// and are never freed before the Deck itself. Everything else (the stock list below, hands,
// groups, the waste pile, screen cards) holds non-owning `CardValue*` into it, valid for the
// Deck's lifetime. createDeck() makes fresh values and leaves the old ones alive, so a pointer
// kept from an earlier build never dangles while the Deck lives. Moving a Deck keeps the
// values where they are; copying is not allowed.
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "rules/card_value.h"
#include "engine/random.h"

namespace rummy {

class Deck {
  public:
    // Cards in one pack: 52 ordinary cards and 2 printed jokers.
    static constexpr int kPackSize = 54;

    Deck() = default;  // empty, no cards
    // Builds and shuffles `deckCount` packs.
    explicit Deck(int deckCount);
    // A deck holding copies of `order` in that order, unshuffled (tests and tools).
    static Deck fromOrder(std::span<const CardValue> order);

    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;
    Deck(Deck&&) = default;
    Deck& operator=(Deck&&) = default;

    // Clears the stock, appends `deckCount` packs (suits 1..4, ranks 2..14, then two printed
    // jokers) and shuffles once.
    void createDeck(int deckCount);
    // In place: for i from n-1 down to 1, swap i with j drawn from 0..i-1 (never i itself),
    // so every card leaves its place.
    void shuffleDeck(eng::RandomStream& rng = eng::Random::deal());

    int getDeckCount() const { return static_cast<int>(cardValuesList_.size()); }
    bool hasCardValues() const { return !cardValuesList_.empty(); }
    // Removes and returns the top card (index 0), then reports the count left through
    // onCountChanged. Returns nullptr on an empty deck (callers test hasCardValues() first).
    CardValue* dealCardValue();
    // Marks every card left in the stock whose rank equals cv's, whatever its suit.
    void setJoker(const CardValue& cv);
    // Marks every card of this game with cv's rank wherever it lies: the stock, the hands, the
    // piles and a card still flying from one to another, which no holder would mark.
    void markWildEverywhere(const CardValue& cv);
    // The card at `index` without removing it; a blank value (suit 0, rank 0, not a joker)
    // for an index outside the stock. The blank is shared and immutable.
    const CardValue& showCardValue(int index) const;
    // Puts a card of this game at the bottom of the stock (a printed joker turned as the
    // joker, the waste pile turned over). The counter is left to the next deal, as the
    // refill is always followed by one.
    void addCardValue(CardValue* cv);

    // The stock, index 0 on top.
    std::span<CardValue* const> cardValuesList() const { return cardValuesList_; }

    // Told the number of cards left after each deal; the dealer's stock counter label
    // listens here.
    std::function<void(int)> onCountChanged;

  private:
    void notifyCount();

    std::deque<CardValue> storage_;
    std::vector<CardValue*> cardValuesList_;
};

}  // namespace rummy
