/*
 * Keeps a card's picture, joker badge, lift and group link in step with its state. makeCard builds
 * the node tree, bindParts finds the parts in it by name, and showPicture draws from cardValue and
 * isFaceUp, so code that changes either must call showPicture or ViewCard for it to be seen.
 * Selection goes through selectCard, which updates the list kept by HandOwner::human.
 */
#include "cards/card.h"

#include "cards/card_group.h"
#include "cards/card_sprites.h"
#include "cards/hand_owner.h"

namespace rummy {

using eng::Node;
using eng::Vec3;

void Card::awake() {
    bindParts();
    if (!drag_) drag_ = node().get<CardDrag>();
}

// Together with Card::awake this links the two parts in either order: that one looks for a drag
// part already on the node, this one covers a drag part added after the card.
void CardDrag::awake() {
    if (Card* card = node().get<Card>()) card->drag_ = this;
    onAwake();
}

void Card::start() {
    // A card made before the scene had its card model shows its picture now.
    if (picture_ && !picture_->sprite) showPicture();
}

void Card::bindParts() {
    if (!card_image) card_image = node().find("card_image");
    if (!jokerImage && card_image) jokerImage = card_image->find("jokerImage");
    picture_ = card_image ? card_image->get<eng::Picture>() : nullptr;
    badge_ = jokerImage ? jokerImage->get<eng::Picture>() : nullptr;
}

void Card::showPicture() {
    if (picture_) {
        eng::SpritePtr s;
        if (CardModel::instance) {
            s = (isFaceUp && cardValue)
                    ? CardModel::instance->getCardFace(cardValue->suit, cardValue->rank)
                    : CardModel::instance->getCardBack();
        }
        // Without a CardModel the sprite is left empty, which is what start() checks for before
        // drawing again.
        picture_->sprite = std::move(s);
    }
    // The badge element follows the rules (shown once the card is a wild joker), but a card
    // lying face down does not give its joker away.
    if (badge_) badge_->setEnabled(isFaceUp);
}

void Card::ViewCard() {
    showPicture();
    if (card_image) card_image->setLocalPosition({0, 0, 0});
    if (jokerImage && cardValue && cardValue->isWildJoker()) jokerImage->setActive(true);
}

void Card::saveGroupParent(Node* parent) {
    groupParent = parent;
    if (drag_) drag_->savePreviousParrent();
}

CardGroup* Card::group() const {
    Node* g = groupParent.get();
    return g ? g->get<CardGroup>() : nullptr;
}

void Card::setDraggable(bool on) {
    draggable_ = on;
    if (drag_) drag_->setEnabled(on);
}

bool Card::lifted() const {
    return card_image && card_image->localPosition().y > 0;
}

bool Card::badgeVisible() const {
    // Two switches must agree: the node is made active for a wild joker, and the picture is
    // enabled only while the card lies face up.
    return jokerImage && jokerImage->activeInHierarchy() && badge_ && badge_->enabled();
}

void Card::selectCard() {
    HandOwner* hand = HandOwner::human;
    if (!hand || !card_image) return;
    Vec3 p = card_image->localPosition();
    // Membership in the hand's list, not the height, decides the direction: from rest, the first
    // call raises the picture from 0 to kLift and the second brings it back to 0.
    if (hand->isSelected(this)) {
        hand->removeSelectedCards(this);
        p.y -= kLift;
    } else {
        hand->addSelectedCards(this);
        p.y += kLift;
    }
    card_image->setLocalPosition(p);
}

Card* makeCard(Node* parent, CardValue* cardValue, bool faceUp) {
    Node* n = parent->addChild("Card");
    n->setSize({Card::kWidth, Card::kHeight});
    Node* image = n->addChild("card_image");
    image->setSize({Card::kWidth, Card::kHeight});
    image->add<eng::Picture>();
    // The badge sits over the face's middle, below the corner index a fanned neighbour leaves
    // uncovered.
    Node* badge = image->addChild("jokerImage");
    badge->setSize({30, 30});
    badge->setLocalPosition({-Card::kWidth / 2 + 19, -6, 0});
    auto* bp = badge->add<eng::Picture>();
    bp->sprite = CardSpriteHolder::jokerBadge();
    bp->raycastTarget = false;
    badge->setActive(false);

    // Added after the children, since bindParts finds them by name. cardValue is set only
    // afterwards, so the picture is drawn explicitly below.
    Card* card = n->add<Card>();
    card->cardValue = cardValue;
    card->isFaceUp = faceUp;
    card->showPicture();
    return card;
}

}  // namespace rummy
