/*
 * Keeps the card values in a deque and the stock as a list of pointers into it. Shuffling, dealing
 * and returning cards move only pointers, so a card keeps its address and its joker flag wherever
 * it goes. Dealing takes from the front and returned cards join the back.
 */
#include "rules/deck.h"

#include <utility>

#include "engine/random.h"

namespace rummy {

Deck::Deck(int deckCount) {
    createDeck(deckCount);
}

Deck Deck::fromOrder(std::span<const CardValue> order) {
    Deck d;
    d.cardValuesList_.reserve(order.size());
    // Appending to a deque leaves its existing elements in place, so the pointers already taken
    // stay valid. The joker flags are copied too.
    for (const CardValue& v : order) d.cardValuesList_.push_back(&d.storage_.emplace_back(v));
    return d;
}

void Deck::createDeck(int deckCount) {
    // Only the stock list is emptied; storage_ keeps growing, since older pointers may still be
    // held.
    cardValuesList_.clear();
    if (deckCount > 0) cardValuesList_.reserve(static_cast<size_t>(deckCount) * kPackSize);
    for (int pack = 0; pack < deckCount; ++pack) {
        for (int suit = kClub; suit <= kSpade; ++suit)
            for (int rank = 2; rank <= kAce; ++rank)
                cardValuesList_.push_back(&storage_.emplace_back(suit, rank));
        for (int j = 0; j < 2; ++j)
            cardValuesList_.push_back(&storage_.emplace_back(CardValue::printedJoker()));
    }
    shuffleDeck();
}

void Deck::shuffleDeck(eng::RandomStream& rng) {
    // Works from the bottom up, so a place is settled once `i` has passed it. A stock of none or
    // one card is left as it is.
    for (int i = getDeckCount() - 1; i >= 1; --i) {
        const int j = rng.range(0, i);
        std::swap(cardValuesList_[i], cardValuesList_[j]);
    }
}

CardValue* Deck::dealCardValue() {
    if (cardValuesList_.empty()) return nullptr;
    CardValue* top = cardValuesList_.front();
    cardValuesList_.erase(cardValuesList_.begin());
    notifyCount();
    return top;
}

void Deck::setJoker(const CardValue& cv) {
    for (CardValue* v : cardValuesList_)
        if (v->rank == cv.rank) v->setIsJoker(true);
}

void Deck::markWildEverywhere(const CardValue& cv) {
    // Printed jokers are left out, as they carry the flag from the start.
    for (CardValue& v : storage_)
        if (v.rank == cv.rank && v.suit != kJokerSuit) v.setIsJoker(true);
}

const CardValue& Deck::showCardValue(int index) const {
    static const CardValue kBlank;
    if (index < 0 || index >= getDeckCount()) return kBlank;
    return *cardValuesList_[index];
}

void Deck::addCardValue(CardValue* cv) {
    // A null in the stock would look like an empty deck to whoever deals it.
    if (!cv) return;
    cardValuesList_.push_back(cv);
}

void Deck::notifyCount() {
    if (onCountChanged) onCountChanged(getDeckCount());
}

}  // namespace rummy
