#include "app/scenes.h"

#include "app/dev_scene.h"
#include "app/game_scene.h"
#include "app/loading_scene.h"
#include "app/main_menu_scene.h"
#include "app/shell.h"
#include "services/motion_demo.h"
#include "table/cards_demo.h"

namespace rummy {

namespace {
// The developers' scenes have no quit panel of their own: the back key asks through the
// WindowManager's.
eng::Engine::SceneBuilder withQuitPanel(void (*build)(eng::Node&)) {
    return [build](eng::Node& root) {
        build(root);
        addWindowManager(root);
    };
}
}  // namespace

void registerScenes(eng::Engine& engine) {
    engine.registerScene(kLoadingScene, buildLoadingScene);
    engine.registerScene("Game", buildGameScene);
    engine.registerScene("MainMenu", buildMainMenuScene);
    engine.registerScene("Dev", withQuitPanel(buildDevScene));
    engine.registerScene("MotionDemo", withQuitPanel(buildMotionDemo));
    engine.registerScene("CardsDemo", withQuitPanel(buildCardsDemo));
    engine.registerScene("DealDemo", withQuitPanel(buildDealDemo));
}

const char* firstScene() {
    return kLoadingScene;
}

}  // namespace rummy
