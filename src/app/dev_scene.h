#pragma once
#include "engine/node.h"

namespace rummy {
// A scene that exercises the engine's pieces so they can be seen working: a picture flying
// under a routine, a label in each script, a button, and a card dragged onto a drop area.
void buildDevScene(eng::Node& root);
}  // namespace rummy
