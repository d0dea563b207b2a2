/*
 * Lets the pointer carry a hand card and settles on release where it ends up. OnBeginDrag empties
 * draggableParent, a DropZone that receives the card writes its own node there, and OnEndDrag
 * reads it, so the drop must be reported before the drag ends. Release tries a discard first, then
 * joining a group, and otherwise puts the card back in parentToReturnTo.
 */
#include "table/card_drag.h"

#include "motion/move_object.h"
#include "table/board_manager.h"
#include "table/card_group.h"
#include "table/table_sound.h"
#include "table/user.h"

namespace rummy {

using eng::Node;
using eng::Vec3;

// --- Draggable ---------------------------------------------------------------------------------

void Draggable::savePreviousParrent() {
    parentToReturnTo = node().parent();
}

void Draggable::setPictureHits(bool on) {
    if (Card* card = node().get<Card>())
        if (eng::Picture* p = card->picture()) p->raycastTarget = on;
}

// Without a MoveObject the scale jumps to 1.3 at once instead of growing over 0.2 seconds.
void Draggable::GrowCard() {
    if (MoveObject* mo = MoveObject::instance)
        mo->startRoutine(mo->ScaleAnimation(&node(), Vec3::one() * kGrowScale, kScaleSeconds, 0));
    else
        node().setLocalScale(kGrowScale);
}

void Draggable::ShrinkCard() {
    if (MoveObject* mo = MoveObject::instance)
        mo->startRoutine(mo->ScaleAnimation(&node(), Vec3::one(), kScaleSeconds, 0));
    else
        node().setLocalScale(1.f);
}

// Two rows may need new places: the one inside the card's group and the one that holds the groups
// in the hand.
void Draggable::rebuildReturnLayout() {
    if (Node* p = parentToReturnTo.get())
        if (auto* layout = p->get<eng::HorizontalLayout>()) layout->rebuild();
    if (User* u = User::instance)
        if (u->handCard)
            if (auto* layout = u->handCard->get<eng::HorizontalLayout>()) layout->rebuild();
}

void Draggable::OnBeginDrag(const eng::PointerEvent& e) {
    dragging_ = true;
    draggableParent = {};
    // Read before the move to the drag layer, since afterwards the index would be the one in that
    // layer.
    siblingIndex = node().siblingIndex();
    User* user = User::instance;
    Node* layer = user && user->dragLayer ? user->dragLayer : nullptr;
    if (layer) {
        node().setParent(layer, true);
        node().setAsLastSibling();
    }
    // Keeps the carried picture from catching the pointer hits meant for what lies under it. Both
    // ways out of OnEndDrag switch hits on again.
    setPictureHits(false);
    GrowCard();
    TableSound::Play(Sound::CardGroup);
}

void Draggable::OnDrag(const eng::PointerEvent& e) {
    const Vec3 p = node().position();
    node().setPosition({e.position.x, e.position.y, p.z});
}

void Draggable::OnEndDrag(const eng::PointerEvent& e) {
    dragging_ = false;
    TableSound::Play(Sound::CardPut);
    User* user = User::instance;
    Card* card = node().get<Card>();
    Node* target = draggableParent.get();
    BoardManager* board = BoardManager::instance;
    const bool onDiscard = target && board && target == board->discardTransform;

    if (onDiscard && user && card && user->canDiscardCard) {
        // selectCard toggles, so a dragged card that was already selected would be deselected
        // below if the selection were not emptied first.
        user->removeAllSelectedCards();
        card->selectCard();
        ShrinkCard();
        // The discard flies the card from where it is now; a discard that cannot start (one
        // already flying) leaves the card to go back to its place below.
        if (user->OnDiscardCard()) {
            rebuildReturnLayout();
            setPictureHits(true);
            return;
        }
        target = nullptr;
    }

    // The discard area is ruled out here, so a card dropped there while discarding is not allowed
    // goes back home.
    CardGroup* group = target && !onDiscard ? target->get<CardGroup>() : nullptr;
    if (group && card && group->cardHolder) {
        // Done before the card moves, and skipped when it lands in its own group, where the
        // arrangement stays the same.
        if (user && card->group() != group) user->rememberArrangement();
        // The parent must change before addCard, which makes the drag part remember the current
        // parent as home and numbers just the cards already in the holder.
        node().setParent(group->cardHolder);
        group->addCard(card);
    } else {
        Node* home = parentToReturnTo.get();
        if (!home && user) home = user->handCard;  // its container went: back into the hand
        if (home) {
            node().setParent(home);
            node().setSiblingIndex(siblingIndex);
        }
    }
    if (user) user->removeAllSelectedCards();
    ShrinkCard();
    rebuildReturnLayout();
    setPictureHits(true);
}

// --- DropZone ----------------------------------------------------------------------------------

void DropZone::awake() {
    zone_ = node().get<eng::DropZone>();
    if (!zone_) zone_ = node().add<eng::DropZone>();
    sub_ = zone_->onDropped.subscribe([this](Node* dragged) { OnDrop(dragged); });
}

void DropZone::OnDrop(Node* card) {
    // A switched-off zone leaves draggableParent empty, so the release sends the card home.
    if (!card || !enabled()) return;
    if (auto* drag = card->get<Draggable>()) drag->draggableParent = &node();
}

void DropZone::setAccepting(bool on) {
    setEnabled(on);
    if (zone_) zone_->setEnabled(on);
}

bool DropZone::accepting() const {
    return enabled() && zone_ && zone_->enabled();
}

}  // namespace rummy
