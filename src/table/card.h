#pragma once
// The card object on screen: one per card value shown anywhere (a hand, a group, the waste
// pile, the turned joker, a card in flight).
//
// The card template (makeCard) is
//   "Card"            size 90 x 126, the Card behaviour
//     "card_image"    the picture: the face or the back; a selection lifts it inside the card
//       "jokerImage"  the wild-joker badge, hidden in the template
// Nodes are named so scripts and tests can reach them.
#include "engine/components.h"
#include "engine/node.h"
#include "rules/card_value.h"

namespace rummy {

class CardGroup;

// The card's drag part (card dragging) derives from this, so the card can tell it where the
// card belongs and switch it on and off.
class CardDrag : public eng::Behaviour {
  public:
    // Remembers the card's current container as the place to go back to.
    virtual void savePreviousParrent() = 0;

  protected:
    // Introduces the part to the card on its object, which keeps it at hand.
    void awake() final;
    virtual void onAwake() {}
};

class Card final : public eng::Behaviour {
  public:
    // The size a card has in the hand, in logical pixels.
    static constexpr float kWidth = 90, kHeight = 126;
    // How far a selected card's picture rises inside the card.
    static constexpr float kLift = 40;

    Card() = default;
    // With its picture objects already known (the template makes them), none is looked for.
    Card(eng::Node* image, eng::Node* badge) : card_image(image), jokerImage(badge) {}

    CardValue* cardValue = nullptr;
    bool isFaceUp = false;
    // The group object the card belongs to (the CardGroup's node), or empty.
    eng::NodeRef groupParent;
    eng::Node* card_image = nullptr;
    eng::Node* jokerImage = nullptr;

    // The face when face up, else the back; the picture back at its own origin (undoing a
    // selection lift); the badge shown on a wild joker. Never hides the badge.
    void ViewCard();
    // Sets groupParent and lets the drag part remember the card's current container.
    void saveGroupParent(eng::Node* parent);
    // The CardGroup of groupParent, or nullptr.
    CardGroup* group() const;

    // Switches later code turns on and off: the hand switches both on, the waste pile and the
    // computer opponents switch them off, the declaration switches them off again.
    void setClickable(bool on) { clickable_ = on; }
    bool clickable() const { return clickable_; }
    void setDraggable(bool on);
    bool draggable() const { return draggable_; }

    // The tap: selects or deselects the card in the human's selection.
    void OnClick() { selectCard(); }
    void selectCard();
    // True while the picture stands raised by a selection.
    bool lifted() const;

    // Whether the badge can be seen: shown, and on a face (a face-down wild joker keeps its
    // secret).
    bool badgeVisible() const;

    eng::Picture* picture() const { return picture_; }

    bool wantsClick() const override { return clickable_; }
    // The hand has its own focus, moved by the arrow keys.
    bool tabStop() const override { return false; }
    void onPointerClick(const eng::PointerEvent&) override { OnClick(); }

  protected:
    void awake() override;
    void start() override;

  private:
    friend Card* makeCard(eng::Node*, CardValue*, bool);
    friend class CardDrag;
    friend class CardStore;
    // Puts the object and its parts as the card template makes them (the shown value aside).
    void shapeAsTemplate();
    // Nothing was added to the template's objects and parts.
    bool isTemplateShaped() const;
    void showPicture();
    void bindParts();

    eng::Picture* picture_ = nullptr;
    eng::Picture* badge_ = nullptr;
    CardDrag* drag_ = nullptr;  // the drag part on this object, if it has one
    bool clickable_ = true;
    bool draggable_ = true;
};

// The card template: a new card under `parent` at local position zero, showing `cardValue`
// (face up or down) at once. With a CardStore in the scene it may be a kept object, shaped
// as a new one.
Card* makeCard(eng::Node* parent, CardValue* cardValue = nullptr, bool faceUp = false);

// Card objects taken off the table, kept for makeCard: a table deals, draws and throws about a
// hundred cards a game, and a kept object is far cheaper than a new one. Lives on the table's
// managers; a scene without one makes every card new.
class CardStore final : public eng::Behaviour {
  public:
    static CardStore* instance;
    // Takes the card off the table at the end of the frame as destroying it would (it leaves
    // its row, its weak references empty), and keeps it for a later makeCard. A card something
    // was added to (parts, children) is destroyed instead.
    void keep(Card* card);
    // Cards kept and not yet taken again.
    size_t kept() const { return shelf_ ? shelf_->childCount() : 0; }

  protected:
    void awake() override;
    void onDestroy() override;

  private:
    friend Card* makeCard(eng::Node*, CardValue*, bool);
    Card* take(eng::Node* parent);
    eng::Node* shelf_ = nullptr;  // hidden; the kept cards are its children
};

// Through the scene's CardStore when it has one, else destroyed.
void dropCard(Card* card);

// Sets one object of a kept template back as it was made: its name, no tag, its place,
// unturned, unscaled.
void shapeNode(eng::Node& n, const char* name, eng::Vec3 place, eng::Vec2 size, bool active);

}  // namespace rummy
