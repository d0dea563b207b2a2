#pragma once
// The card table, "Game": one game from the deal to the score board against 1 to 3 computer
// opponents (Dealer::noOfPlayer seats, BoardManager::betPoints stake). Objects scripts use:
//   Game/Buttons/DrawStock, DrawWaste, Group, Discard, Declare   the player's buttons
//   Game/HandCards/handCard/Group<k>/cards/<card>/tap           a hand card ("7H", "JK"); groups
//                                                                 are numbered left to right
//   Game/DiscardArea                                             drop a card here to discard
//   Game/Player/Points/Value, Game/Player/Coins, Game/HUD/Stake/Value
//   Game/Seats/Spawn<i>/Seat<k>                                  opponent seats
//   Game/Table/stock, Game/Table/wastePile, Game/Table/joker
//   Game/ScoreBoard/Panel/NextRound, Game/ScoreBoard/Panel/Content/Row<k>
//   Game/WarningPopup, Game/MeldInfo                             the meld rules (Game/HUD/Info)
//   Game/HUD/HowToPlay, Game/HowToPlayPanel/HowToPlay/Close      how to play
#include "engine/node.h"

namespace rummy {

void buildGameScene(eng::Node& root);

}  // namespace rummy
