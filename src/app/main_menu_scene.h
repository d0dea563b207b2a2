#pragma once
// The main menu, "MainMenu": the player's picture, name and purse along the top; the table
// chooser (a stake per table size, raised and lowered, and a play button each) on the left; the
// fixed tables with the player-count toggles on the right; the settings panel sliding in from
// the right. Objects scripts use:
//   MainMenu/Top/Name, MainMenu/Top/Purse/Coins, MainMenu/Top/Rate, Top/Settings, Top/Exit
//   MainMenu/Chooser/Row<P>/Minus, Plus, Stake/Value, Play     P = 2, 3, 4 players
//   MainMenu/Tables/Seats/Seats<P>                              the player-count toggles
//   MainMenu/Tables/List/<id>/Play, Title, Points, MinChips     ids of
//   assets/menu/fixed_tables.json MainMenu/SettingsPanel/Panel/Sound, English, Hindi, Gujarati,
//   Close MainMenu/Notice/Panel/OK                                    not enough coins
//   MainMenu/ExitPopup/Panel/Exit, Stay                         the exit popup
//   MainMenu/StoreNotice/Panel/OK, Message       a damaged store set aside (until OK)
//   MainMenu/CoinBurst
//   MainMenu/Top/HowToPlay, MainMenu/HowToPlayPanel/HowToPlay/Close   how to play (help_panels.h)
//   MainMenu/Top/Share                           the invitation (to the clipboard on a desktop)
#include "engine/node.h"

namespace rummy {

void buildMainMenuScene(eng::Node& root);

}  // namespace rummy
