#pragma once
// The themes shop's screen on the main menu: four rows of previews and the purchase popup.
#include "engine/node.h"
#include "ui/kit.h"

namespace rummy {

// Builds the shop (hidden) under `menu`; returns its root, to be shown by the menu's button.
eng::Node* buildShopPanel(eng::Node* menu, ui::Keep* keep);

}  // namespace rummy
