#include "app/scenes.h"

#include "app/dev_scene.h"
#include "services/motion_demo.h"

namespace rummy {

void registerScenes(eng::Engine& engine) {
    engine.registerScene("Dev", buildDevScene);
    engine.registerScene("MotionDemo", buildMotionDemo);
}

const char* firstScene() { return "Dev"; }

}  // namespace rummy
