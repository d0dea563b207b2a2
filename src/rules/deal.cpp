/*
 * Plays out the start of a game over a Deck: the hands, the open card, then the joker. dealGame
 * draws in the order given by dealingPass, lets turnJoker pick the wild card, and spreads its rank
 * with markWild and Deck::setJoker. All of them work on shared card pointers, so a mark set here
 * shows in every holder.
 */
#include "rules/deal.h"

#include <algorithm>

#include "engine/log.h"
#include "rules/seats.h"

namespace rummy {

FixedList<int, kMaxSeats> dealingPass(int players) {
    players = std::clamp(players, 1, kMaxSeats);
    FixedList<int, kMaxSeats> seats;
    int seat = MathUtil::getNextPlayerId(Seats::dealerPlyayerId, players);
    for (int i = 0; i < players; ++i) {
        seats.push_back(seat);
        seat = MathUtil::getNextPlayerId(seat, players);
    }
    return seats;
}

TurnedJoker turnJoker(Deck& deck) {
    TurnedJoker t;
    // Each joker goes to the bottom, so after a full round of the deck only jokers are left.
    const int limit = deck.getDeckCount();
    CardValue* cv = deck.dealCardValue();
    while (cv && cv->isJoker()) {
        deck.addCardValue(cv);
        ++t.sentBack;
        eng::Log::write("<color=red>Joker Was Selected As Joker</color>");
        // Without this stop a stock of nothing but jokers would go round forever; `card` stays
        // null and the jokers remain in the stock.
        if (t.sentBack >= limit) return t;
        cv = deck.dealCardValue();
    }
    if (cv) cv->setIsJoker(true);
    t.card = cv;
    return t;
}

void markWild(std::span<CardValue* const> cards, int rank) {
    for (CardValue* c : cards)
        if (c->rank == rank) c->setIsJoker(true);
}

DealResult dealGame(Deck& deck, int players) {
    DealResult r;
    r.players = std::clamp(players, 2, kMaxSeats);
    const auto pass = dealingPass(r.players);
    for (int p = 0; p < kCardsPerHand; ++p) {
        for (int seat : pass) {
            CardValue* cv = deck.dealCardValue();
            if (!cv) break;
            r.order.push_back({seat, cv});
            r.hands[seat - 1].push_back(cv);
        }
    }
    // The open card leaves the stock before the joker is turned, so it may itself be a printed
    // joker.
    r.openCard = deck.dealCardValue();
    r.joker = turnJoker(deck);
    if (r.joker.card) {
        const int rank = r.joker.card->rank;
        for (auto& h : r.hands) markWild(h.span(), rank);
        if (r.openCard && r.openCard->rank == rank) r.openCard->setIsJoker(true);
        deck.setJoker(*r.joker.card);
    }
    // Sent-back jokers are still counted. Two packs and four players leave 108 - 52 - 1 - 1 = 54.
    r.stockCount = deck.getDeckCount();
    return r;
}

}  // namespace rummy
