#pragma once
// The player's comfort at the table, two settings kept in the preferences: large cards (the
// hand drawn larger) and the left-handed layout (the player's buttons, seat and sequence
// indicators mirrored to the other side, so the hand's controls are under the left thumb).
// Off, the table is exactly as it always was.
#include "engine/node.h"

namespace rummy {

bool largeCardsOn();
bool leftHandedOn();
// Stores the setting and applies it to the table on the screen, if there is one.
void setLargeCards(bool on);
void setLeftHanded(bool on);
// Applies both settings to a table just built (the game scene's last step).
void applyTableComfort(eng::Node& game);

}  // namespace rummy
