#pragma once
// Whole games on the table model alone: no scene, no screen objects, no waits. The opponents
// decide through their own BotHand as the screen bots do, and the player's seat decides as the
// autopilot does (a shadow BotHand dealt its cards at each decision); every move is made on a
// TableModel, which says what may be done. The points and chips equal the scene's for the same
// seed (tests/app/table_simulation_test.cpp and `rummy-tool simulate --compare`).
//
// Nothing here reads or writes a static of the game's: a game touches its own values and the
// random streams of its thread only, so games may be played on several threads at once.
#include <cstdint>

#include "app/simulation.h"

namespace rummy {

// Whether these options ask for something only the scene shows: the expert's mind (at either
// level), a variant table, a replay, a stop at a turn, a look at the table between turns, or
// the game's full log on disk.
bool needsScene(const SimulationOptions& options);

// One game from `seed` on the model: the result's points, chips, winner, turns and the log's
// moves (seat, pile, discard) as the scene would give them. options.check holds the model to
// the seats' own counts (the model must refuse no move, end over with the same winner, and
// count the same points).
GameResult playTableGame(const SimulationOptions& options, std::uint64_t seed);

}  // namespace rummy
