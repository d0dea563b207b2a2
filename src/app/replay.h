#pragma once
// A recorded game played back on the table: `rummy --replay FILE`, or a game of the profile's
// recent games through openReplay. The table is set as it was (seats, stake, opponents' level,
// every random stream), the player's seat plays from the log (ReplayPilot) and the opponents as
// they did; the game pays nothing, counts no game, advances no goal, shows no advertisement and
// writes no log of its own (BoardManager::playback). A "Replay" badge and a button back to the
// menu (or to close, when the run was started for the replay) sit over the table, which takes
// no taps; the score board offers to watch again.
#include <optional>
#include <string>

#include "app/game_log.h"
#include "engine/node.h"

namespace rummy {

// The log in the file at `path`; nothing, with `error` one line saying why, when the file
// cannot be read, is too large, or is damaged or not a game log.
std::optional<GameLog> readGameLogFile(const std::string& path, std::string& error);

// Plays the game logged in `file` on the table, from a menu: a log that cannot be read shows
// a one-line toast, changes nothing and returns false.
bool openReplay(const std::string& file);

// The game the next "Game" scene plays back (`rummy --replay`, openReplay); `closeWhenDone`
// makes the way out close the app instead of going back to the menu.
void setPlayback(GameLog log, bool closeWhenDone);

// --- the game scene's side
// The log to play back, taken once, with the table set as it was (seats, stake, random
// streams); nothing for an ordinary game.
std::optional<GameLog> takePlayback();
// The pilot in the player's seat, the shield over the table, the badge and the ways out.
void addPlaybackParts(eng::Node& game, GameLog log);

}  // namespace rummy
