#include "app/prepared_deal.h"

#include <algorithm>

#include "rules/deal.h"
#include "rules/notation.h"

namespace rummy {

std::optional<Deck> dealWithHand(const std::vector<CardValue>& cards, int players,
                                 std::string& error) {
    players = std::clamp(players, 2, kMaxSeats);
    if (cards.size() < kCardsPerHand || cards.size() > kCardsPerHand + 2) {
        error = "the hand needs 13 cards, then at most the first stock card and the joker";
        return std::nullopt;
    }
    if (cards.size() == kCardsPerHand + 2 && cards.back().suit == kJokerSuit) {
        error = "a printed joker is never turned as the joker";
        return std::nullopt;
    }
    const Deck shuffled(kDeckCount);
    std::vector<CardValue> order;
    for (const CardValue* cv : shuffled.cardValuesList()) order.push_back(*cv);

    // Where the dealer puts each wanted card: the player's place in each of the 13 passes
    // (2, 3, ..., players, then 1), the first card after the open card and the joker, the joker.
    const int seatIndex = players - 2;
    std::vector<size_t> target;
    for (int pass = 0; pass < kCardsPerHand; ++pass)
        target.push_back(static_cast<size_t>(pass * players + seatIndex));
    const size_t dealt = static_cast<size_t>(kCardsPerHand * players);
    target.push_back(dealt + 2);
    target.push_back(dealt + 1);

    std::vector<bool> fixed(order.size(), false);
    for (size_t i = 0; i < cards.size(); ++i) {
        // The wanted card from anywhere not already taken, swapped into its place.
        size_t from = order.size();
        for (size_t k = 0; k < order.size(); ++k)
            if (!fixed[k] && order[k].equals(cards[i])) {
                from = k;
                break;
            }
        if (from == order.size()) {
            error = "no more " + cardText(cards[i]) + " in the two packs";
            return std::nullopt;
        }
        std::swap(order[from], order[target[i]]);
        fixed[target[i]] = true;
    }
    // The card turned as the joker must not be a printed one, or the dealer would send it to
    // the bottom and turn the next: with no joker given, an ordinary card goes there.
    const size_t jokerAt = dealt + 1;
    if (!fixed[jokerAt] && order[jokerAt].suit == kJokerSuit)
        for (size_t k = jokerAt + 1; k < order.size(); ++k)
            if (!fixed[k] && order[k].suit != kJokerSuit) {
                std::swap(order[k], order[jokerAt]);
                break;
            }
    return Deck::fromOrder(order);
}

}  // namespace rummy
