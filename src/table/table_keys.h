#pragma once
// Playing the table by keyboard: the arrow keys move a focus over the player's cards (a frame
// around the focused card's visible part), Space selects or unselects it, and letter keys press
// the table's buttons. A key does what a tap on its control would do and nothing when that tap
// would reach nothing (the control hidden, switched off or covered by a panel). The back key
// stays the engine's. The key map players read is services/key_map.h.
#include <vector>

#include "engine/components.h"
#include "engine/input.h"
#include "engine/node.h"

namespace rummy {

class Card;
class User;

class TableKeys final : public eng::Behaviour {
  public:
    // The focused card, or null before the first arrow key and when it left the hand.
    Card* focused() const;
    // The focus frame (shown while a card has the focus).
    eng::Node* mark() const { return mark_; }

  protected:
    void awake() override;
    void update() override;

  private:
    // The hand's cards as drawn: the groups left to right, each one's cards left to right.
    std::vector<std::vector<Card*>> rows() const;
    void handle(const eng::KeyPress& k, User& user);
    void move(int dx, int dy);
    void placeMark();

    eng::Node* mark_ = nullptr;
    eng::Picture* markPicture_ = nullptr;
    Card* focus_ = nullptr;  // compared with the hand's cards only, never read before that
    int focusRow_ = 0, focusCol_ = 0;
    bool hasFocus_ = false;
    bool markIsWide_ = false;
};

}  // namespace rummy
