#pragma once
// One group of the human hand on screen: its cards side by side, a stripe whose colour shows the
// classification, and the add-here button. The rules are meld.h's (the bots' groups classify
// through the same code); this class keeps the screen in step with them.
//
// The group template (makeCardGroup) is
//   "CardGroup"          the CardGroup behaviour and the group's drop area; its width follows
//                        the cards
//     "stripe"           the coloured bar under the cards
//     "cards"            the cards, laid out in a row; a card's sibling index here is its
//                        display position
//     "addHereButton"    hidden until a selection elsewhere makes it useful
#include <vector>

#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "rules/enums.h"
#include "rules/hand_rules.h"
#include "rules/meld.h"

namespace rummy {

class Card;
class HandOwner;

class CardGroup final : public eng::Behaviour {
  public:
    // How far the cards of a group overlap: each card leaves this much of the one below it
    // uncovered, enough for its index and badge.
    static constexpr float kCardStep = 40;
    static constexpr float kStripeHeight = 8;

    // The hand that owns the group; its groupedCards list holds this group.
    HandOwner* owner = nullptr;

    // The cards, kept sorted (ascending suit, then rank; twins keep their order).
    std::vector<Card*> group;
    eng::Picture* stripe = nullptr;
    Meld meld = Meld::None;
    int points = 0;
    eng::Node* addHereButton = nullptr;
    // The container the cards sit in.
    eng::Node* cardHolder = nullptr;
    // The line under the stripe, when the hand dresses its groups with one.
    eng::Label* verdict = nullptr;
    eng::DropZone* dropArea = nullptr;

    // For each card in order: out of its old group, groupParent set, moved under this group and
    // appended; then each group the cards left is updated once (in the order in which each lost
    // its last card: updating one after every card it gives up ends the same), then this one.
    void addCards(const std::vector<Card*>& cards);
    // One card that a drop already put in place: out of its old group, appended, updateGroup()
    // and the hand's CalculatePoints(). A card of this group only re-runs the last two.
    void addCard(Card* card);
    // Takes the card out (if it is here), then updateGroup().
    void removeCard(Card* card);
    // Sorts, shows the cards in display order, classifies and counts; an empty group takes
    // itself out of the hand's groupedCards and is destroyed.
    void updateGroup();

    bool isMeld() const { return rummy::isMeld(meld); }
    int GetCardsCount() const { return static_cast<int>(group.size()); }
    // The group as the hand rules see it (valid until the group changes).
    HandGroup handGroup() const { return {values_, meld, points}; }
    // The values in group (sorted) order.
    CardSpan values() const { return values_; }
    // The last classification in full, display order included.
    const MeldResult& result() const { return result_; }
    // Display position of a card of the group (its place left to right), -1 if not here.
    int displayPosition(const Card* card) const;
    bool contains(const Card* card) const;

    // Puts the group's objects and parts as makeCardGroup makes them and forgets its cards, so
    // a kept group can serve as a new one (call it while the group is hidden).
    void shapeAsTemplate();
    // Nothing was added to or taken from the template's objects but `extraParts` parts on the
    // group's object and `extraChildren` children after the template's own, and the cards'
    // container is empty unless `cardsMayStay` (cards that are moving on are still there).
    bool isTemplateShaped(size_t extraParts, size_t extraChildren, bool cardsMayStay) const;

    // Listener of the hand's OnUserSelctCard: the add-here button is offered while something is
    // selected and none of it is in this group.
    void OnUserSelctCard();
    // The add-here button.
    void OnAddHereClick();

  protected:
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void take(Card* card);
    // Out of the group without the update; false when it was not here.
    bool detach(Card* card);
    void layOut();

    std::vector<CardValue*> values_;
    std::vector<CardGroup*> left_;  // addCards' groups the cards leave
    MeldResult result_;
    eng::Subscription selectionSub_, addHereSub_;
    bool gone_ = false;
};

// The group template: a new, empty group under `parent` (the hand's card holder), owned by
// `owner`. The caller adds it to owner->groupedCards once it has cards (createGroup).
CardGroup* makeCardGroup(eng::Node* parent, HandOwner* owner);

}  // namespace rummy
