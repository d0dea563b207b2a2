/*
 * Builds and shows a card object, answers taps on it, and reuses cards taken off the table.
 * makeCard first asks CardStore for a kept card and builds the nested nodes when none comes;
 * dropCard hands a card back to the store. The shelf relies on isTemplateShaped, checked on the
 * way in and again on the way out, so a reused card has the same nodes and parts as a new one. A
 * card holds a bare pointer to its value and does not delete it, so the value must outlive its use
 * here.
 */
#include "table/card.h"

#include "art/card_sprites.h"
#include "engine/engine.h"
#include "table/card_group.h"
#include "table/hand_owner.h"

namespace rummy {

using eng::Node;
using eng::Vec3;

void Card::awake() {
    bindParts();
    // Card and drag part may wake in either order: this finds a part already on the node, and
    // CardDrag::awake fills drag_ for one added later.
    if (!drag_) drag_ = node().get<CardDrag>();
}

void CardDrag::awake() {
    if (Card* card = node().get<Card>()) card->drag_ = this;
    // Runs after the card has its pointer, so a derived drag part can count on the link.
    onAwake();
}

void Card::start() {
    // A card made before the scene had its card model shows its picture now.
    if (picture_ && !picture_->sprite) showPicture();
}

// Fills just the node pointers that are still null, so nodes given to the constructor stay. The
// badge is looked for under the picture, which must therefore be found first.
void Card::bindParts() {
    if (!card_image) card_image = node().find("card_image");
    if (!jokerImage && card_image) jokerImage = card_image->find("jokerImage");
    picture_ = card_image ? card_image->get<eng::Picture>() : nullptr;
    badge_ = jokerImage ? jokerImage->get<eng::Picture>() : nullptr;
}

void Card::showPicture() {
    if (picture_) {
        if (CardModel* model = CardModel::instance) {
            const eng::SpritePtr& s = (isFaceUp && cardValue)
                                          ? model->getCardFace(cardValue->suit, cardValue->rank)
                                          : model->getCardBack();
            // Cards are shown again far more often than they change.
            if (picture_->sprite != s) picture_->sprite = s;
        } else {
            // A null sprite is also what start() looks for, so the picture is tried again there.
            picture_->sprite = nullptr;
        }
    }
    // The badge element follows the rules (shown once the card is a wild joker), but a card
    // lying face down does not give its joker away.
    if (badge_ && badge_->enabled() != isFaceUp) badge_->setEnabled(isFaceUp);
}

void Card::ViewCard() {
    showPicture();
    // The hand's selection is not touched here. Viewing a card that is still selected and then
    // tapping it would take the picture from 0 to -40, so deselect it as well.
    if (card_image) card_image->setLocalPosition({0, 0, 0});
    if (jokerImage && cardValue && cardValue->isWildJoker() && !jokerImage->activeSelf())
        jokerImage->setActive(true);
}

void Card::saveGroupParent(Node* parent) {
    groupParent = parent;
    // Draggable reads the node's parent at this moment, so the card must already be in its new
    // container.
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

// Two switches must agree: the badge node is active for a wild joker, and its picture is enabled
// while the card is face up. A hidden ancestor also makes this false.
bool Card::badgeVisible() const {
    return jokerImage && jokerImage->activeInHierarchy() && badge_ && badge_->enabled();
}

// A toggle that moves the picture relative to where it is: y goes 0, 40, 0 over two taps.
// Membership in the hand's selection, not the height, decides the direction.
void Card::selectCard() {
    HandOwner* hand = HandOwner::human;
    if (!hand || !card_image) return;
    Vec3 p = card_image->localPosition();
    if (hand->isSelected(this)) {
        hand->removeSelectedCards(this);
        p.y -= kLift;
    } else {
        hand->addSelectedCards(this);
        p.y += kLift;
    }
    card_image->setLocalPosition(p);
}

void shapeNode(Node& n, const char* name, Vec3 place, eng::Vec2 size, bool active) {
    if (n.name() != name) n.setName(name);
    if (!n.tag().empty()) n.setTag("");
    n.setLocalPosition(place);
    n.setLocalRotation(eng::Quat::identity());
    n.setLocalScale(1.f);
    n.setSize(size);
    n.setActive(active);
}

namespace {
constexpr const char* kCardName = "Card";
constexpr const char* kImageName = "card_image";
constexpr const char* kBadgeName = "jokerImage";
// The badge sits over the face's middle, below the corner index a fanned neighbour leaves
// uncovered.
constexpr Vec3 kBadgePlace{-Card::kWidth / 2 + 19, -6, 0};
constexpr eng::Vec2 kBadgeSize{30, 30};

void shapePicture(eng::Picture& p, eng::SpritePtr sprite, bool raycastTarget) {
    p.sprite = std::move(sprite);
    p.color = eng::Color::white();
    p.raycastTarget = raycastTarget;
    p.preserveAspect = false;
    p.setEnabled(true);
}

// Compares the part by address, so another part of the same type in its place fails too.
bool onlyPart(const Node& n, const eng::Behaviour* part, size_t children) {
    return n.behaviours().size() == 1 && n.behaviours()[0].get() == part &&
           n.childCount() == children && !n.pendingDestroy();
}
}  // namespace

// Uses the child nodes and pictures without null checks, so isTemplateShaped must have held first.
// The root keeps its active state; take() switches it on afterwards.
void Card::shapeAsTemplate() {
    const eng::Vec2 size{kWidth, kHeight};
    shapeNode(node(), kCardName, {0, 0, 0}, size, node().activeSelf());
    shapeNode(*card_image, kImageName, {0, 0, 0}, size, true);
    shapePicture(*picture_, nullptr, true);
    shapeNode(*jokerImage, kBadgeName, kBadgePlace, kBadgeSize, false);
    shapePicture(*badge_, CardSpriteHolder::jokerBadge(), false);
    setEnabled(true);
    cardValue = nullptr;
    isFaceUp = false;
    groupParent = nullptr;
    clickable_ = true;
    draggable_ = true;
}

bool Card::isTemplateShaped() const {
    // The pointers are tested before they are dereferenced. A card with a drag part never passes,
    // so keep() destroys it.
    return card_image && jokerImage && picture_ && badge_ && !drag_ && onlyPart(node(), this, 1) &&
           node().child(0) == card_image && onlyPart(*card_image, picture_, 1) &&
           card_image->child(0) == jokerImage && onlyPart(*jokerImage, badge_, 0);
}

Card* makeCard(Node* parent, CardValue* cardValue, bool faceUp) {
    Card* card = CardStore::instance ? CardStore::instance->take(parent) : nullptr;
    if (!card) {
        Node* n = parent->addChild(kCardName);
        n->setSize({Card::kWidth, Card::kHeight});
        Node* image = n->addChild(kImageName);
        image->setSize({Card::kWidth, Card::kHeight});
        image->add<eng::Picture>();
        Node* badge = image->addChild(kBadgeName);
        badge->setSize(kBadgeSize);
        badge->setLocalPosition(kBadgePlace);
        auto* bp = badge->add<eng::Picture>();
        bp->sprite = CardSpriteHolder::jokerBadge();
        bp->raycastTarget = false;
        badge->setActive(false);
        // Added once both nodes have their pictures, because bindParts reads the Picture parts
        // from them.
        card = n->add<Card>(image, badge);
    }
    card->cardValue = cardValue;
    card->isFaceUp = faceUp;
    // Sets the face or back but leaves the badge node as it is: a wild joker's badge appears once
    // ViewCard runs.
    card->showPicture();
    return card;
}

// --- CardStore -------------------------------------------------------------------------------

CardStore* CardStore::instance = nullptr;

void CardStore::awake() {
    // If the claim fails, shelf_ stays null; this store then destroys what it is given and hands
    // nothing out.
    if (!eng::SingleInstance<CardStore>::claim(this)) return;
    shelf_ = node().addChild("shelf");
    shelf_->setActive(false);
}

void CardStore::onDestroy() {
    eng::SingleInstance<CardStore>::release(this);
}

void CardStore::keep(Card* card) {
    if (!card) return;
    if (!shelf_ || !card->isTemplateShaped()) {
        eng::destroy(&card->node());
        return;
    }
    eng::Engine::current().park(&card->node(), shelf_);
}

Card* CardStore::take(Node* parent) {
    if (!shelf_ || shelf_->childCount() == 0 || !parent) return nullptr;
    // The last child goes first: with three cards kept, index 2 is taken.
    Node* n = shelf_->child(shelf_->childCount() - 1);
    Card* card = n->get<Card>();
    // Kept cards were checked when they came in; one changed on the shelf is not used.
    if (!card || !card->isTemplateShaped()) {
        eng::destroy(n);
        // No second kept card is tried; makeCard builds a new one instead.
        return nullptr;
    }
    card->shapeAsTemplate();  // while hidden, so nothing sees it half made
    n->setParent(parent);
    n->setActive(true);
    return card;
}

void dropCard(Card* card) {
    if (!card) return;
    if (CardStore::instance)
        CardStore::instance->keep(card);
    else
        eng::destroy(&card->node());
}

}  // namespace rummy
