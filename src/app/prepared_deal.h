#pragma once
// A deal with the player's cards chosen: the game's two packs, shuffled, with the given cards
// moved to the places the dealer gives the player's seat. For scripted checks (`--hand`) and
// tests that need a known hand.
#include <optional>
#include <string>
#include <vector>

#include "rules/card_value.h"
#include "rules/deck.h"

namespace rummy {

// `cards`: the player's 13 dealt cards, then optionally the first card of the stock (the
// player's first draw), then optionally the card turned as the joker. Each card comes out of the
// packs, so the deck still holds exactly its 108 cards. Nothing, with `error` set, when a card
// is asked for more often than the packs hold it, or the list is not 13 to 15 cards, or the
// joker is a printed one.
std::optional<Deck> dealWithHand(const std::vector<CardValue>& cards, int players,
                                 std::string& error);

}  // namespace rummy
