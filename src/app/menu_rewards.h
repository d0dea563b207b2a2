#pragma once
// The main menu's rewards: the magic chest (its count-down in the top bar, its window) and the
// prize wheel (its button in the top bar, its panel).
#include "engine/node.h"
#include "ui/kit.h"

namespace rummy {

void buildMagicChest(eng::Node* menu, ui::Keep* keep);
void buildFortuneWheel(eng::Node* menu, ui::Keep* keep);

}  // namespace rummy
