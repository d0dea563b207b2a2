#include "app/scenes.h"

#include "app/dev_scene.h"
#include "app/game_scene.h"
#include "services/motion_demo.h"
#include "table/cards_demo.h"

namespace rummy {

void registerScenes(eng::Engine& engine) {
    engine.registerScene("Dev", buildDevScene);
    engine.registerScene("MotionDemo", buildMotionDemo);
    engine.registerScene("CardsDemo", buildCardsDemo);
    engine.registerScene("DealDemo", buildDealDemo);
    engine.registerScene("Game", buildGameScene);
}

// No menu yet: a plain start goes to the table.
const char* firstScene() {
    return "Game";
}

}  // namespace rummy
