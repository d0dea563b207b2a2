/*
 * Holds one group of a hand and keeps its order, meld, points and layout current by ending each
 * change in updateGroup. Cards enter through addCards or addCard and leave through removeCard;
 * take pulls a card out of its old group first, so that it is not listed in both. A group that
 * runs empty leaves its owner's list and destroys its node, so a pointer to it must not be relied
 * on after a removal.
 */
#include "cards/card_group.h"

#include <algorithm>

#include "cards/card.h"
#include "cards/hand_owner.h"

namespace rummy {

using eng::Node;

void CardGroup::awake() {
    if (!cardHolder) cardHolder = node().find("cards");
    if (!stripe)
        if (Node* s = node().find("stripe")) stripe = s->get<eng::Picture>();
    if (!addHereButton) addHereButton = node().find("addHereButton");
    if (!dropArea) dropArea = node().get<eng::DropZone>();
    if (addHereButton)
        if (auto* b = addHereButton->get<eng::Button>())
            addHereSub_ = b->onClick.subscribe([this] { OnAddHereClick(); });
}

void CardGroup::onEnable() {
    selectionSub_ = HandOwner::OnUserSelctCard.subscribe([this] { OnUserSelctCard(); });
}

void CardGroup::onDisable() {
    selectionSub_.reset();
}

void CardGroup::onDestroy() {
    selectionSub_.reset();
    addHereSub_.reset();
}

bool CardGroup::contains(const Card* card) const {
    return std::find(group.begin(), group.end(), card) != group.end();
}

int CardGroup::displayPosition(const Card* card) const {
    const auto it = std::find(group.begin(), group.end(), card);
    if (it == group.end()) return -1;
    // group stays in sorted order while the screen follows the meld: 2, 3, A of one suit is shown
    // as A, 2, 3, so the ace at index 2 gives position 0.
    return result_.display.positionOf(static_cast<int>(it - group.begin()));
}

void CardGroup::take(Card* card) {
    CardGroup* old = card->group();
    // Must come before saveGroupParent, as group() finds the old group through groupParent. The
    // old group goes away if this was its last card.
    if (old && old != this) old->removeCard(card);
    group.push_back(card);
}

void CardGroup::addCards(const std::vector<Card*>& cards) {
    for (Card* card : cards) {
        if (!card || contains(card)) continue;  // already here: never listed twice
        take(card);
        if (cardHolder) card->node().setParent(cardHolder);
        // After the move, so the drag part remembers this group's container as home.
        card->saveGroupParent(&node());
    }
    // Runs even if nothing was added, so a call with no cards on a group that is still empty
    // destroys it.
    updateGroup();
}

// Unlike addCards, this leaves the card's node under its present parent, and layOut passes over it
// until it sits in cardHolder. Points are recounted even when the card was already here.
void CardGroup::addCard(Card* card) {
    if (!card) return;
    if (!contains(card)) {
        take(card);
        card->saveGroupParent(&node());
    }
    updateGroup();
    if (owner) owner->CalculatePoints();
}

void CardGroup::removeCard(Card* card) {
    const auto it = std::find(group.begin(), group.end(), card);
    if (it != group.end()) {
        group.erase(it);
        // The card is ungrouped until another group takes it.
        if (card->groupParent.get() == &node()) card->groupParent = nullptr;
    }
    updateGroup();
}

void CardGroup::updateGroup() {
    if (group.empty()) {
        values_.clear();
        if (gone_) return;
        // An empty group can be updated again before its node is gone; the flag keeps the removal
        // and destruction from running twice.
        gone_ = true;
        if (owner) std::erase(owner->groupedCards, this);
        eng::destroy(&node());
        return;
    }
    // SortCards: the same stable order meld.h sorts values in, so equal twins keep their places.
    for (size_t i = 1; i < group.size(); ++i) {
        Card* cur = group[i];
        size_t j = i;
        // Only a strictly greater neighbour moves up: 5, 3, 4 of one suit becomes 3, 5, 4 and then
        // 3, 4, 5, while equal cards do not pass each other.
        while (j > 0 && group[j - 1]->cardValue->IsGreterThan(*cur->cardValue) > 0) {
            group[j] = group[j - 1];
            --j;
        }
        group[j] = cur;
    }
    values_.clear();
    // values_ must match group index for index, since the display order refers to cards by their
    // index in the sorted list.
    for (Card* c : group) values_.push_back(c->cardValue);
    // CheckMeld, CountPoints.
    result_ = CheckMeld(values_, GroupRules::Hand);
    meld = result_.meld;
    points = result_.points;
    layOut();
}

void CardGroup::layOut() {
    const int n = static_cast<int>(group.size());
    // Display position p shows the card the classification put there; placing them in order
    // 0, 1, ... leaves every card at its position.
    if (cardHolder) {
        int p = 0;
        for (int pos = 0; pos < n; ++pos) {
            Node& c = group[result_.display.at(pos)]->node();
            // Cards whose node is elsewhere are skipped without using up an index: if the ace of
            // A, 2, 3 is away, the 2 and the 3 take 0 and 1.
            if (c.parent() == cardHolder) c.setSiblingIndex(p++);
        }
    }
    const float width = Card::kWidth + (n - 1) * kCardStep;
    node().setSize({width, Card::kHeight});
    if (cardHolder) {
        cardHolder->setSize({width, Card::kHeight});
        if (auto* layout = cardHolder->get<eng::HorizontalLayout>()) {
            layout->setSpacing(kCardStep - Card::kWidth);
            layout->rebuild();
        }
    }
    if (stripe) {
        const Rgba c = result_.stripe;
        stripe->color = eng::Color::bytes(c.r, c.g, c.b, c.a);
        stripe->node().setSize({width, kStripeHeight});
    }
}

void CardGroup::OnUserSelctCard() {
    if (!owner || !addHereButton) return;
    const auto& sel = owner->selectedCards;
    const bool mine = std::any_of(sel.begin(), sel.end(), [this](Card* c) { return contains(c); });
    // Offered only while something is selected and none of it is in this group; a single selected
    // card of its own hides the button.
    addHereButton->setActive(!sel.empty() && !mine);
}

void CardGroup::OnAddHereClick() {
    if (owner) owner->OnAddHereClick(this);
}

CardGroup* makeCardGroup(Node* parent, HandOwner* owner) {
    Node* g = parent->addChild("CardGroup");
    g->setSize({Card::kWidth, Card::kHeight});
    g->add<eng::DropZone>();

    Node* stripe = g->addChild("stripe");
    stripe->setLocalPosition({0, -Card::kHeight / 2 - 2 - CardGroup::kStripeHeight / 2, 0});
    stripe->setSize({Card::kWidth, CardGroup::kStripeHeight});
    auto* sp = stripe->add<eng::Picture>();
    sp->raycastTarget = false;

    Node* cards = g->addChild("cards");
    cards->setSize({Card::kWidth, Card::kHeight});
    cards->add<eng::HorizontalLayout>()->setSpacing(CardGroup::kCardStep - Card::kWidth);

    Node* add = g->addChild("addHereButton");
    add->setLocalPosition({0, Card::kHeight / 2 + Card::kLift + 24, 0});
    add->setSize({96, 34});
    add->add<eng::Picture>()->color = eng::Color::bytes(250, 190, 50);
    add->add<eng::Button>();
    Node* caption = add->addChild("Text");
    caption->setSize({96, 34});
    auto* l = caption->add<eng::Label>();
    l->setText("Add Here");
    l->setFontSize(18);
    l->color = eng::Color::black();
    add->setActive(false);

    // Added last so that awake can find the children by name.
    CardGroup* group = g->add<CardGroup>();
    group->owner = owner;
    return group;
}

}  // namespace rummy
