#pragma once
#include "engine/engine.h"

namespace rummy {
// Registers every scene of the game with the engine.
void registerScenes(eng::Engine& engine);
// The scene a plain start opens.
const char* firstScene();
}  // namespace rummy
