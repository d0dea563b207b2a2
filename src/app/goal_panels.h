#pragma once
// The goals of the main menu: the achievements board, the daily-quest board and the
// daily-reward calendar, each a panel over the menu mirroring its model (progress/goals.h,
// progress/daily_rewards.h), with three buttons on the top bar to open them. Objects scripts use:
//   MainMenu/Top/Achievements, Quests, Calendar          open the panels (under the lists)
//   MainMenu/Achievements/Panel/Rows/<1..6>/Claim, Prev, Next, Close
//   MainMenu/Quests/Panel/Rows/<1..3>/Claim, Close
//   MainMenu/Calendar/Panel/Days/<1..7>, Claim, Close, Status
//   MainMenu/Calendar/Prize/Panel/OK                     the claimed prize's popup
#include <functional>
#include <string>

#include "art/ui_art.h"
#include "engine/node.h"
#include "ui/kit.h"

namespace rummy {

// One of the buttons along the bottom of the menu: a plate with a coloured disc, an icon and a
// caption (a key of the screen texts), at `x`.
void menuBarButton(eng::Node* top, ui::Keep* keep, const std::string& name, float x, UiPiece look,
                   eng::Color disc, const char* captionKey, std::function<void()> onClick);

// Builds the three panels under `menu` and their buttons in `menu`'s top bar.
void buildGoalPanels(eng::Node* menu, eng::Node* managers);

}  // namespace rummy
