#pragma once
// The profile's two screens over the game logs: the recent games (date, table, result; a tap
// opens the game's replay) and the statistics (the store's totals, the logged games per table
// size and stake, the coins after each game, the points of lost games). Both read the logs
// afresh each time they open. Objects scripts use:
//   MainMenu/Profile/Panel/Statistics, RecentGames          open them
//   MainMenu/Stats/Panel/Close, Tiles/<Played|Won|Rate|Lost>/Value, Note,
//     BySeats/<2..4>/<Played|Won|Rate>, ByStake/<0..3>/<Stake|Played|Won|Rate>,
//     PurseChart, PointsChart
//   MainMenu/Recent/Panel/Close, Rows/<0..7> (Date, Table, Result), Prev, Next, Page, Empty
#include <functional>
#include <string>

#include "engine/node.h"

namespace rummy {

// Opens a logged game's replay; the menu's rows call it with the log's path.
using ReplayOpener = std::function<void(const std::string& file)>;

// Builds both screens under `menu` and their buttons on the profile's `panel`.
void buildStatsPanels(eng::Node* menu, eng::Node* profilePanel, ReplayOpener openReplay);

}  // namespace rummy
