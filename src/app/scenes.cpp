#include "app/scenes.h"

#include "app/dev_scene.h"
#include "cards/cards_demo.h"
#include "services/motion_demo.h"

namespace rummy {

void registerScenes(eng::Engine& engine) {
    engine.registerScene("Dev", buildDevScene);
    engine.registerScene("MotionDemo", buildMotionDemo);
    engine.registerScene("CardsDemo", buildCardsDemo);
    engine.registerScene("DealDemo", buildDealDemo);
}

const char* firstScene() { return "Dev"; }

}  // namespace rummy
