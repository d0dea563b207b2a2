#pragma once
// The more-apps popup's screen: a headed panel with the publisher's other apps in a paged row
// (icon, name, install button; a placeholder until the icon is there), the exit and stay
// buttons, and the waiting indicator shown while the list is made. Objects scripts use, under
// the popup's object:
//   Panel/Title, Panel/Exit, Panel/Stay, Panel/List/Heading
//   Panel/List/Content/App<i>[/Install]     i = 0, 1, … in catalogue order
//   Panel/List/Previous, Panel/List/Next    the paging arrows
//   Panel/Empty (the thank-you line, when there is nothing to list), Loader
#include <functional>
#include <string>

#include "engine/node.h"
#include "progress/more_games.h"
#include "ui/kit.h"

namespace rummy {

// Builds the popup, inactive, under `parent` (the list is made when it is activated).
// `replaces` (may be null) is hidden while the popup's object is active; `onStay` runs after
// the popup's own close, for the screen it sits on.
MoreGames* buildMoreGamesPopup(eng::Node* parent, ui::Keep* keep, const std::string& name,
                               eng::Node* replaces, std::function<void()> onStay);

}  // namespace rummy
