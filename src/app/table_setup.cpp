/*
 * Carries a table's set-up from whoever starts a game to the scene that builds it. One optional
 * slot holds a handed set-up until it is taken, and applying it writes the statics that the table
 * reads.
 */
#include "app/table_setup.h"

#include <algorithm>

#include "app/autopilot.h"
#include "bots/bot.h"
#include "engine/prefs.h"
#include "rules/seats.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"

namespace rummy {
namespace {

std::optional<TableSetup>& pending() {
    static std::optional<TableSetup> p;
    return p;
}

}  // namespace

TableSetup TableSetup::current() {
    TableSetup s;
    s.players = Seats::noOfPlayer;
    s.stake = BoardManager::betPoints;
    if (BoardManager::preparedDeck)
        for (const CardValue* cv : BoardManager::preparedDeck->cardValuesList())
            s.preparedDeal.push_back(*cv);
    s.autopilot = Autopilot::enabled;
    s.autopilotExpert = Autopilot::expert;
    return s;
}

void setTableSetup(TableSetup setup) {
    pending() = std::move(setup);
}

TableSetup takeTableSetup() {
    std::optional<TableSetup>& p = pending();
    if (!p) return TableSetup::current();
    TableSetup s = std::move(*p);
    // A moved-from optional still counts as engaged, so without the reset the next take would
    // return a hollow set-up instead of falling back to current().
    p.reset();
    return s;
}

void applyTableSetup(const TableSetup& s) {
    // Out-of-range seats are pulled in: 6 becomes 4, 1 becomes 2.
    Seats::noOfPlayer = std::clamp(s.players, 2, 4);
    BoardManager::betPoints = s.stake;
    if (s.preparedDeal.empty())
        BoardManager::preparedDeck.reset();
    else
        BoardManager::preparedDeck = Deck::fromOrder(s.preparedDeal);
    Bot::level =
        Bot::levelOf(s.level ? *s.level : eng::Prefs::global().getInt(PrefKeys::OpponentLevel));
    Autopilot::enabled = s.autopilot;
    Autopilot::expert = s.autopilotExpert;
}

}  // namespace rummy
