#pragma once
// Dragging the human's cards: the drag part every hand card carries, and the drop areas that
// take a dragged card (each group of the hand, and the discard area of the table).
//
// A drag lifts the card out of its group into the object named "HandCards" (so it is drawn
// above every other card), grows it to 1.3 and lets the pointer carry it. On release it is
// discarded (over the discard area, while the player may discard), joins the group it was
// dropped on, or goes back to its place.
#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"
#include "table/card.h"

namespace rummy {

class Draggable : public CardDrag {
  public:
    static constexpr float kGrowScale = 1.3f;
    static constexpr float kScaleSeconds = 0.2f;

    // The drop area the card was released on in the current drag, or empty.
    eng::NodeRef draggableParent;
    // Where the card goes back to if the drag is not accepted: its group's container.
    eng::NodeRef parentToReturnTo;
    // The card's display position inside parentToReturnTo when the drag began.
    int siblingIndex = 0;

    void savePreviousParrent() override;
    bool canDrop() const { return static_cast<bool>(draggableParent); }
    void GrowCard();
    void ShrinkCard();
    bool isDragging() const { return dragging_; }

    void OnBeginDrag(const eng::PointerEvent& e);
    void OnDrag(const eng::PointerEvent& e);
    void OnEndDrag(const eng::PointerEvent& e);

    bool wantsDrag() const override { return true; }
    void onBeginDrag(const eng::PointerEvent& e) override { OnBeginDrag(e); }
    void onDrag(const eng::PointerEvent& e) override { OnDrag(e); }
    void onEndDrag(const eng::PointerEvent& e) override { OnEndDrag(e); }

  protected:
    void onAwake() override { savePreviousParrent(); }

  private:
    void setPictureHits(bool on);
    void rebuildReturnLayout();
    bool dragging_ = false;
};

// Marks a container as a place for dropped cards. It listens to the engine drop area on the
// same object (making one if there is none) and tells the dropped card where it landed.
class DropZone : public eng::Behaviour {
  public:
    void OnDrop(eng::Node* card);
    // Switches the drop area on or off (the declaration switches the groups' off).
    void setAccepting(bool on);
    bool accepting() const;

  protected:
    void awake() override;
    void onDestroy() override { sub_.reset(); }

  private:
    eng::DropZone* zone_ = nullptr;
    eng::Subscription sub_;
};

}  // namespace rummy
