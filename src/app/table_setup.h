#pragma once
// What a table is set up with before its scene is built: the seats, the stake, the opponents'
// level, a prepared deal, who plays the player's seat. The game scene takes it once
// (takeTableSetup) and sets the Parts' statics from it (applyTableSetup): Seats::noOfPlayer,
// BoardManager::betPoints and preparedDeck, Bot::level, Autopilot::enabled and expert. The
// menus go on writing the seats and the stake, which the set-up reads when nobody handed one;
// the command line and the simulation hand theirs. A game played back is the replay's
// (takePlayback, replay.h), which sets the table as it was before the set-up is read.
#include <optional>
#include <vector>

#include "rules/card_value.h"

namespace rummy {

struct TableSetup {
    int players = 2;
    int stake = 10;
    // The opponents' level (0 Standard, 1 Strong, 2 Expert); unset, the "OpponentLevel" setting.
    std::optional<int> level;
    // A deal in a chosen order, top first; empty, the deck is shuffled.
    std::vector<CardValue> preparedDeal;
    bool autopilot = false;
    bool autopilotExpert = false;

    // The set-up the statics hold now.
    static TableSetup current();
};

// Hands the next game scene its set-up.
void setTableSetup(TableSetup setup);
// The set-up handed over (once), or current().
TableSetup takeTableSetup();
// Sets the statics from the set-up; the level from the setting when it names none.
void applyTableSetup(const TableSetup& setup);

}  // namespace rummy
