#include "app/scenes.h"

#include "app/dev_scene.h"
#include "app/game_scene.h"
#include "app/main_menu_scene.h"
#include "services/motion_demo.h"
#include "table/cards_demo.h"

namespace rummy {

void registerScenes(eng::Engine& engine) {
    engine.registerScene("Dev", buildDevScene);
    engine.registerScene("MotionDemo", buildMotionDemo);
    engine.registerScene("CardsDemo", buildCardsDemo);
    engine.registerScene("DealDemo", buildDealDemo);
    engine.registerScene("Game", buildGameScene);
    engine.registerScene("MainMenu", buildMainMenuScene);
}

const char* firstScene() {
    return "MainMenu";
}

}  // namespace rummy
