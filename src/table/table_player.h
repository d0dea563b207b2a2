#pragma once
// What the dealer needs of a seated player: a way to hand it a dealt card and the card holder
// the dealing flight aims at. The human hand (User) and the computer opponents implement it;
// listening to Dealer::OnCardDealt and Dealer::OnJokerSelected is each player's own business.
#include "engine/node.h"
#include "rules/card_value.h"

namespace rummy {

class TablePlayer {
  public:
    virtual ~TablePlayer() = default;

    // A dealt card: the value joins the hand, and the player makes a face-down card object for
    // it in `handCard`. Called once per card, in dealing order.
    virtual void addCard(CardValue* cardValue) = 0;

    // The card holder; the dealing flight ends at its position. May be left empty, in which
    // case the card is dealt without a flight.
    eng::Node* handCard = nullptr;
};

}  // namespace rummy
