#pragma once
// The table's settings panel and its quit confirmation. Objects scripts use:
//   Game/Settings/Button                    the panel's button (slides it in and out)
//   Game/Settings/Panel/Resume, Leave       the panel's buttons
//   Game/Settings/Exit/Panel/Message        the confirmation's text
//   Game/Settings/Exit/Panel/Yes, No
#include "engine/node.h"

namespace rummy {

void buildGameSettingsPanel(eng::Node& game);

}  // namespace rummy
