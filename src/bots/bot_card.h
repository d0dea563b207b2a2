#pragma once
// One card of a bot's hand as the rules see it: its shared value, the group it last joined and
// what the player would see of it. The bot's screen layer mirrors these fields onto the card's
// screen object; nothing here touches the screen.
#include <span>

#include "cards/card_value.h"
#include "cards/fixed_list.h"

namespace rummy {

class BotCardGroup;

// A hand holds 13 cards, 14 between draw and discard; the rest is headroom.
inline constexpr int kMaxBotCards = 16;

struct BotCard {
    CardValue* cardValue = nullptr;
    // The group it last joined; nullptr for a card that never joined one (a drawn card before
    // it is placed, a card drawn to be thrown back).
    BotCardGroup* groupParent = nullptr;

    // What is shown.
    int displayPos = 0;  // position among its group's shown cards, left to right
    bool isFaceUp = false;
    bool raised = false;        // the selection lift, local offset (0, 40, 0)
    bool badge = false;         // the wild-joker badge (shown once, never hidden)
    bool tinted = false;        // the cyan tint of a card just drawn
    bool draggable = true;      // the card template is draggable; bots switch it off
    bool buttonEnabled = true;  // ShowCards() switches it off: the player never taps bot cards

    // Index in the hand's card store; the screen layer keeps the card's object under it.
    int slot = -1;

    void saveGroupParent(BotCardGroup* g) { groupParent = g; }
    // Card::ViewCard: face or back, the lift undone, the badge shown on a wild joker.
    void ViewCard() {
        raised = false;
        if (cardValue && cardValue->isWildJoker()) badge = true;
    }
};

using BotCardList = FixedList<BotCard*, kMaxBotCards>;
using BotCardSpan = std::span<BotCard* const>;

}  // namespace rummy
