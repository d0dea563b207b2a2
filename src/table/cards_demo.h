#pragma once
// Check scenes for the card table's screen layer.
//   "CardsDemo": one card of each face set, every card back, a printed joker and a wild joker
//                with its badge, at hand size, labelled; three groups showing their stripes.
//   "DealDemo":  the real Dealer dealing to stand-in seats (Seats::noOfPlayer of them; the
//                buttons "Players2".."Players4" reseat and deal again), the hands turned face up
//                once dealt so the order, the waste card and the turned joker can be seen.
#include "engine/node.h"

namespace rummy {

void buildCardsDemo(eng::Node& root);
void buildDealDemo(eng::Node& root);

}  // namespace rummy
