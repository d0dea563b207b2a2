/*
 * Keeps a group's card list, its classification and its objects on screen in step. Membership
 * changes come first; updateGroup then sorts the list, classifies it through CheckMeld and passes
 * the result to layOut, or takes an emptied group off the table. The display order in result_
 * holds indexes into the sorted list, so it can be trusted only after updateGroup has followed the
 * last change. Selection events and the add-here button run beside this path and reach the hand
 * through owner. The template functions at the end build, reset and check the same object tree, so
 * a change to one has to be matched in the others.
 */
#include "table/card_group.h"

#include <algorithm>
#include <typeinfo>

#include "table/card.h"
#include "table/hand_owner.h"
#include "ui/meld_colours.h"

namespace rummy {

using eng::Node;

// Looks up only the parts that are not already set, by their template names, so renaming a
// template object breaks the lookup.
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

// The event is shared by every group, so the subscription lasts only while this group is enabled;
// a disabled group does not react to selections.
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

// Finds the card's index in sorted order, then maps it through the last classification; a card
// appended or detached since then makes the answer stale until updateGroup runs.
int CardGroup::displayPosition(const Card* card) const {
    const auto it = std::find(group.begin(), group.end(), card);
    if (it == group.end()) return -1;
    return result_.display.positionOf(static_cast<int>(it - group.begin()));
}

// The old group is updated at once, so it may leave the hand here, before the card is listed in
// this one. The caller still has to set groupParent.
void CardGroup::take(Card* card) {
    CardGroup* old = card->group();
    if (old && old != this) old->removeCard(card);
    group.push_back(card);
}

// Unlike addCard, this does not call the owner's CalculatePoints(), so a caller that needs a fresh
// count asks for it.
void CardGroup::addCards(const std::vector<Card*>& cards) {
    std::vector<CardGroup*>& left = left_;
    left.clear();
    for (Card* card : cards) {
        // The check also catches a card given twice in `cards`, since its first pass has already
        // listed it.
        if (!card || contains(card)) continue;  // already here: never listed twice
        if (CardGroup* old = card->group(); old && old != this) {
            const bool removed = old->detach(card);
            const auto at = std::find(left.begin(), left.end(), old);
            // A group is held once, at the place of its last loss: cards leaving A, B, A give the
            // list A, B and then B, A.
            if (at == left.end()) {
                left.push_back(old);
            } else if (removed) {
                // Updated in the order in which each lost its last card.
                left.erase(at);
                left.push_back(old);
            }
        }
        group.push_back(card);
        if (cardHolder) card->node().setParent(cardHolder);
        // After the move, so the drag part remembers this group's container as home.
        card->saveGroupParent(&node());
    }
    // Updates wait until every card has moved, so no group is classified half emptied. Each group
    // appears once, so one that drops itself here is not touched again.
    for (CardGroup* g : left) g->updateGroup();
    updateGroup();
}

bool CardGroup::detach(Card* card) {
    const auto it = std::find(group.begin(), group.end(), card);
    if (it == group.end()) return false;
    group.erase(it);
    // The card is ungrouped until another group takes it.
    if (card->groupParent.get() == &node()) card->groupParent = nullptr;
    return true;
}

void CardGroup::addCard(Card* card) {
    if (!card) return;
    if (!contains(card)) {
        take(card);
        card->saveGroupParent(&node());
    }
    // Runs for a card already listed too, which puts a card dropped back on its own group into its
    // display place again.
    updateGroup();
    if (owner) owner->CalculatePoints();
}

// The update runs even if the card was not found, so calling this on an empty group takes that
// group off the table.
void CardGroup::removeCard(Card* card) {
    detach(card);
    updateGroup();
}

void CardGroup::updateGroup() {
    if (group.empty()) {
        values_.clear();
        if (gone_) return;
        // Set before the drop, and it stays set until shapeAsTemplate, so repeated updates of an
        // emptied group do not drop it twice.
        gone_ = true;
        if (owner) {
            std::erase(owner->groupedCards, this);
            owner->dropGroup(this);
        } else {
            eng::destroy(&node());
        }
        return;
    }
    // SortCards: the same stable order meld.h sorts values in, so equal twins keep their places.
    for (size_t i = 1; i < group.size(); ++i) {
        Card* cur = group[i];
        size_t j = i;
        // An insertion sort: with ranks 5, 7, 6 of one suit, the 6 moves the 7 right and stops at
        // the 5. Only a strictly greater card moves, which keeps twins in order.
        while (j > 0 && group[j - 1]->cardValue->IsGreterThan(*cur->cardValue) > 0) {
            group[j] = group[j - 1];
            --j;
        }
        group[j] = cur;
    }
    values_.clear();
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
            // A card that is elsewhere, such as one being dragged, is skipped without using up an
            // index: with the middle of three away, the others get 0 and 1.
            if (c.parent() == cardHolder) c.setSiblingIndex(p++);
        }
    }
    // Three cards give 90 + 2 * 40 = 170, which matches the row's own sum with its spacing of 40 -
    // 90 = -50: 3 * 90 - 2 * 50. updateGroup returns early on an empty group, so n is at least 1.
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
        const Rgba c = stripeColour(result_.meld);
        stripe->color = eng::Color::bytes(c.r, c.g, c.b, c.a);
        stripe->node().setSize({width, kStripeHeight});
    }
}

void CardGroup::OnUserSelctCard() {
    if (!owner || !addHereButton) return;
    const auto& sel = owner->selectedCards;
    // One selected card from this group is enough to hide the button, even if the rest of the
    // selection lies elsewhere.
    const bool mine = std::any_of(sel.begin(), sel.end(), [this](Card* c) { return contains(c); });
    addHereButton->setActive(!sel.empty() && !mine);
}

void CardGroup::OnAddHereClick() {
    if (owner) owner->OnAddHereClick(this);
}

// Defined here because the header only forward-declares CardGroup, and node() needs the full type.
void HandOwner::dropGroup(CardGroup* group) {
    eng::destroy(&group->node());
}

namespace {
constexpr eng::Vec2 kCardSize{Card::kWidth, Card::kHeight};
constexpr eng::Vec2 kAddHereSize{96, 34};
// -63 - 2 - 4 = -69, which leaves a gap of 2 between the cards' lower edge and the stripe.
constexpr eng::Vec3 kStripePlace{0, -Card::kHeight / 2 - 2 - CardGroup::kStripeHeight / 2, 0};
// 63 + 40 + 24 = 127; half the button's height of 34 puts its lower edge at 110, 7 above the top
// of a lifted card.
constexpr eng::Vec3 kAddHerePlace{0, Card::kHeight / 2 + Card::kLift + 24, 0};

// The parts of `n` are exactly these types, in this order.
template <class... Parts>
bool partsAre(const Node& n, size_t extra = 0) {
    const auto& b = n.behaviours();
    if (b.size() != sizeof...(Parts) + extra) return false;
    size_t i = 0;
    return ((typeid(*b[i++]) == typeid(Parts)) && ...);
}
}  // namespace

// Uses the template's parts without null checks, so the group must satisfy isTemplateShaped first.
// The group's own active state and its owner are left as they are.
void CardGroup::shapeAsTemplate() {
    Node& g = node();
    shapeNode(g, "CardGroup", {0, 0, 0}, kCardSize, g.activeSelf());
    shapeNode(stripe->node(), "stripe", kStripePlace, {Card::kWidth, kStripeHeight}, true);
    stripe->sprite = nullptr;
    stripe->color = eng::Color::white();
    stripe->raycastTarget = false;
    stripe->preserveAspect = false;
    stripe->setEnabled(true);
    shapeNode(*cardHolder, "cards", {0, 0, 0}, kCardSize, true);
    auto* layout = cardHolder->get<eng::HorizontalLayout>();
    layout->setSpacing(kCardStep - Card::kWidth);
    layout->setEnabled(true);
    shapeNode(*addHereButton, "addHereButton", kAddHerePlace, kAddHereSize, false);
    auto* pill = addHereButton->get<eng::Picture>();
    pill->sprite = nullptr;
    pill->color = eng::Color::bytes(250, 190, 50);
    pill->raycastTarget = true;
    pill->preserveAspect = false;
    pill->setEnabled(true);
    auto* button = addHereButton->get<eng::Button>();
    button->interactable = true;
    button->setEnabled(true);
    Node* caption = addHereButton->child(0);
    shapeNode(*caption, "Text", {0, 0, 0}, kAddHereSize, true);
    auto* l = caption->get<eng::Label>();
    l->setText("Add Here");
    l->setFontSize(18);
    l->setStyle(eng::FontStyle::Regular);
    l->setFont("");
    l->color = eng::Color::black();
    l->align = eng::Align::Center;
    l->wrap = false;
    l->raycastTarget = false;
    l->setEnabled(true);
    if (dropArea) dropArea->setEnabled(true);
    setEnabled(true);
    // Only the list is forgotten; the cards' groupParent and their objects are not touched here.
    group.clear();
    values_.clear();
    result_ = MeldResult{};
    meld = Meld::None;
    points = 0;
    // Without this reset, a reused group would ignore its next emptying and stay in the hand.
    gone_ = false;
}

// Part and child counts are tested before anything is indexed, so the order of these conditions
// matters. Extra children must come after the first three, which are matched by position.
bool CardGroup::isTemplateShaped(size_t extraParts, size_t extraChildren, bool cardsMayStay) const {
    const Node& g = node();
    if (g.pendingDestroy() || !partsAre<eng::DropZone, CardGroup>(g, extraParts) ||
        g.behaviours()[0].get() != dropArea || g.behaviours()[1].get() != this ||
        g.childCount() != 3 + extraChildren)
        return false;
    const Node* s = g.child(0);
    const Node* add = g.child(2);
    return stripe && s == &stripe->node() && s->childCount() == 0 && partsAre<eng::Picture>(*s) &&
           g.child(1) == cardHolder && cardHolder &&
           (cardsMayStay || cardHolder->childCount() == 0) &&
           partsAre<eng::HorizontalLayout>(*cardHolder) && add == addHereButton && add &&
           partsAre<eng::Picture, eng::Button>(*add) && add->childCount() == 1 &&
           add->child(0)->childCount() == 0 && partsAre<eng::Label>(*add->child(0));
}

// The order of the children and parts is what isTemplateShaped compares, and the sizes, colours
// and text are repeated in shapeAsTemplate.
CardGroup* makeCardGroup(Node* parent, HandOwner* owner) {
    Node* g = parent->addChild("CardGroup");
    g->setSize(kCardSize);
    g->add<eng::DropZone>();

    Node* stripe = g->addChild("stripe");
    stripe->setLocalPosition(kStripePlace);
    stripe->setSize({Card::kWidth, CardGroup::kStripeHeight});
    auto* sp = stripe->add<eng::Picture>();
    sp->raycastTarget = false;

    Node* cards = g->addChild("cards");
    cards->setSize(kCardSize);
    cards->add<eng::HorizontalLayout>()->setSpacing(CardGroup::kCardStep - Card::kWidth);

    Node* add = g->addChild("addHereButton");
    add->setLocalPosition(kAddHerePlace);
    add->setSize(kAddHereSize);
    add->add<eng::Picture>()->color = eng::Color::bytes(250, 190, 50);
    add->add<eng::Button>();
    Node* caption = add->addChild("Text");
    caption->setSize(kAddHereSize);
    auto* l = caption->add<eng::Label>();
    l->setText("Add Here");
    l->setFontSize(18);
    l->color = eng::Color::black();
    add->setActive(false);

    // Added last, so the drop area and the named children exist when awake looks for them, and it
    // takes the second part slot that isTemplateShaped expects.
    CardGroup* group = g->add<CardGroup>();
    group->owner = owner;
    return group;
}

}  // namespace rummy
