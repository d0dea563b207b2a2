#pragma once
// The order of the deal, as plain steps over a Deck: the screen Dealer runs the same steps one
// flight at a time, `dealGame` runs them all at once (rummy-tool, tests).
//
// Thirteen passes; each pass starts with the seat after the dealer (seat 2) and ends with the
// dealer (seat 1). Then the top card opens the waste pile, and the next card that is not a
// printed joker is turned as the joker (printed jokers go to the bottom of the stock).
#include <array>
#include <span>

#include "rules/deck.h"
#include "rules/fixed_list.h"

namespace rummy {

inline constexpr int kDeckCount = 2;  // packs per game: four seats need more than one
inline constexpr int kCardsPerHand = 13;
inline constexpr int kMaxSeats = 4;

// Seats in the order one pass serves them: 2, 3, ..., players, 1. `players` is clamped to
// 1..kMaxSeats.
FixedList<int, kMaxSeats> dealingPass(int players);

// choosJoker's draw: deals until a card that is not a joker, sending each printed joker to the
// bottom of the stock (logging "<color=red>Joker Was Selected As Joker</color>"), then marks
// the turned card as a joker. The deck is not marked here (Deck::setJoker follows the
// joker-chosen event). nullptr when the deck holds no card but jokers, instead of cycling.
struct TurnedJoker {
    CardValue* card = nullptr;
    int sentBack = 0;  // printed jokers sent to the bottom
};
TurnedJoker turnJoker(Deck& deck);

// What each holder of cards does on the joker-chosen event: marks its cards of that rank.
void markWild(std::span<CardValue* const> cards, int rank);

struct DealtCard {
    int seat = 0;
    CardValue* card = nullptr;
};

struct DealResult {
    int players = 0;
    FixedList<DealtCard, kCardsPerHand * kMaxSeats> order;  // every dealt card, in order
    std::array<FixedList<CardValue*, kCardsPerHand>, kMaxSeats> hands;  // seat k at k - 1
    CardValue* openCard = nullptr;  // first card of the waste pile
    TurnedJoker joker;
    int stockCount = 0;  // cards left after the joker is turned

    std::span<CardValue* const> hand(int seat) const { return hands[seat - 1].span(); }
};

// Deals a whole game from `deck` to `players` seats (clamped to 2..kMaxSeats), then opens the
// waste pile and turns the joker, and marks the joker's rank in the hands, on the open card
// and in the stock as the listeners and the dealer do. Stops early, with what it dealt, if the
// deck runs out.
DealResult dealGame(Deck& deck, int players);

}  // namespace rummy
