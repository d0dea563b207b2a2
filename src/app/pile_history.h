#pragma once
// The open pile's history: a control beside the open pile (a tap on the pile itself draws from
// it) opens a list of the cards thrown so far, newest first, each with who threw it and who took
// it back up; and the last card each opponent took from the open pile is marked at its seat, a
// small card on the corner of its picture. It only watches the pile, so the game is untouched.
// Objects scripts use:
//   Game/PileHistory/Button                    the control
//   Game/PileHistory/Panel/Plate/Row1..        the list (Card, Who), Empty when nothing was thrown
//   Game/Seats/.../SeatN/TookMark/Card         the mark at an opponent's seat
#include <string>
#include <vector>

#include "engine/node.h"
#include "rules/card_value.h"

namespace rummy {

struct PileEntry {
    CardValue card;
    int thrownBy = 0;  // the seat; 0 for a card turned up from the stock (the deal, a turn-over)
    int takenBy = 0;   // the seat that drew it back from the pile; 0 while it lies there
};

// "7♥", "10♠" and "JK" for a printed joker, as the list and the marks write a card: red suits
// in red markup.
std::string pileCardText(const CardValue& cv);

// The entries of the table on the screen, oldest first; none without a table.
std::vector<PileEntry> pileHistoryNow();

// The control, the list and the marks, on a table just built.
void addPileHistory(eng::Node& game);

}  // namespace rummy
