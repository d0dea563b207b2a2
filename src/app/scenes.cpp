#include "app/scenes.h"

#include "app/dev_scene.h"

namespace rummy {

void registerScenes(eng::Engine& engine) { engine.registerScene("Dev", buildDevScene); }

const char* firstScene() { return "Dev"; }

}  // namespace rummy
