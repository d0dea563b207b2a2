#pragma once
// The side of the human hand (User) that its groups and its cards talk to: the list of groups,
// the selection and the hand's point count. User derives from it, so `User::groupedCards`,
// `User::selectedCards` and `User::OnUserSelctCard` are these members.
#include <algorithm>
#include <vector>

#include "engine/event.h"

namespace rummy {

class Card;
class CardGroup;

class HandOwner {
  public:
    virtual ~HandOwner() = default;

    // The groups of the hand, never an empty one: a group that empties takes itself out.
    std::vector<CardGroup*> groupedCards;
    // The current selection, in the order of selecting.
    std::vector<Card*> selectedCards;

    // Raised after every change of the selection; each group of the hand listens while active.
    static inline eng::Event<> OnUserSelctCard;
    // The hand whose selection a tapped card joins (the human's); set by the hand itself.
    static inline HandOwner* human = nullptr;

    // Recounts the hand's points after a group changed.
    virtual void CalculatePoints() = 0;

    // Selection changes from a tapped card. The hand's own versions also refresh its buttons;
    // these append / remove and raise OnUserSelctCard.
    virtual void addSelectedCards(Card* card) {
        selectedCards.push_back(card);
        OnUserSelctCard.raise();
    }
    virtual void removeSelectedCards(Card* card) {
        std::erase(selectedCards, card);
        OnUserSelctCard.raise();
    }
    bool isSelected(const Card* card) const {
        return std::find(selectedCards.begin(), selectedCards.end(), card) != selectedCards.end();
    }

    // A group's add-here button was pressed.
    virtual void OnAddHereClick(CardGroup* group) {}

    // A group that emptied takes itself off the table through here (destroyed, or kept by the
    // hand for a later group).
    virtual void dropGroup(CardGroup* group);
};

}  // namespace rummy
