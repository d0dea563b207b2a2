/*
 * Runs scene changes as a coroutine on the one claimed controller and puts the saved pictures on
 * tagged objects. Load() reaches LoadScene(), which starts LoadSceneWithName(); that routine asks
 * the engine for the scene and then polls isLoading. The engine's sceneLoaded event ends the wait
 * through OnSceneLoded(), so the subscription made in onEnable() must be live or the overlay stays
 * up.
 */
#include "services/scene_controller.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/later_files.h"
#include "engine/log.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"

namespace rummy {
namespace {

// Sets the picture of each object to sprites[index]; the first failure is logged and ends it.
void dress(const std::vector<eng::Node*>& objects, const std::vector<eng::SpritePtr>& sprites,
           int index, const char* what) {
    // The index is tested inside the loop, so a scene without tagged objects logs nothing even
    // when the saved index is bad. With 5 sprites, index 5 or -1 stops at the first object and
    // leaves its picture alone.
    for (eng::Node* n : objects) {
        if (index < 0 || index >= static_cast<int>(sprites.size())) {
            eng::Log::write("Exception : " + std::string(what) + " " + std::to_string(index) +
                            " is not one of the " + std::to_string(sprites.size()) + " " + what +
                            " pictures");
            return;
        }
        auto* picture = n->get<eng::Picture>();
        if (!picture) {
            eng::Log::write("Exception : the object '" + n->name() + "' tagged for the " + what +
                            " has no picture");
            return;
        }
        picture->sprite = sprites[index];
        picture->color = eng::Color::white();
    }
}

}  // namespace

void SceneController::awake() {
    // A controller that loses the claim leaves claimed_ false, and onEnable() then keeps it from
    // subscribing, so a scene load is not handled twice.
    if (!eng::SingleInstance<SceneController>::claim(this)) return;
    claimed_ = true;
    eng::Engine::current().dontDestroyOnLoad(&node());
    showOverlay(false);
}

void SceneController::onEnable() {
    if (!claimed_) return;
    loaded_ = eng::Engine::current().sceneLoaded.subscribe(
        [this](const std::string& name) { OnSceneLoded(name); });
}

void SceneController::onDisable() {
    loaded_.reset();
}

void SceneController::onDestroy() {
    eng::SingleInstance<SceneController>::release(this);
}

void SceneController::showOverlay(bool on) {
    if (loadingScreen) loadingScreen->setActive(on);
}

void SceneController::LoadScene(const std::string& name) {
    startRoutine(LoadSceneWithName(name));
}

void SceneController::Load(const std::string& name) {
    // The routine needs an active controller to run on; without one the scene loads directly, with
    // no overlay and no wait for later files.
    if (instance && instance->isActiveAndEnabled())
        instance->LoadScene(name);
    else
        eng::Engine::current().loadScene(name);
}

// The name is taken by value because the coroutine outlives the call that started it, and a
// reference could dangle after the first co_await.
eng::Routine SceneController::LoadSceneWithName(std::string levelName) {
    showOverlay(true);
    co_await eng::seconds(kOverlaySeconds);
    // The table's cards and the other pictures the menu does not draw may still be coming.
    if (levelName != MAINMENU) {
        // The state is fetched anew each frame, and a failure only changes the text: the wait goes
        // on while files are still coming. The percentage truncates, so 0.999 shows as 99.
        for (eng::LaterFiles later = eng::laterFiles(); later.coming; later = eng::laterFiles()) {
            if (progressText)
                progressText->setText(
                    later.failed ? LocalizationManager::Text("shell.loading_retry")
                                 : LocalizationManager::Format(
                                       "shell.loading_cards",
                                       {std::to_string(static_cast<int>(later.fraction * 100))}));
            co_await eng::nextFrame();
        }
        if (progressText) progressText->setText("");
    }
    eng::Engine& engine = eng::Engine::current();
    if (engine.hasScene(levelName)) {
        engine.loadScene(levelName);
        // Set after loadScene() returns, so the wait below relies on sceneLoaded being raised
        // later and not inside that call.
        isLoading = true;
    } else {
        eng::Log::write("Scene not found: " + levelName);  // the overlay must not stay up
    }
    while (isLoading) co_await eng::nextFrame();
    showOverlay(false);
}

void SceneController::OnSceneLoded(const std::string&) {
    // The background goes on before the flag drops, so the overlay still covers the scene while
    // its picture changes.
    ChangeBackground();
    isLoading = false;
}

void SceneController::ChangeBackground() {
    dress(eng::Engine::current().findAllWithTag(BackTag), BackgroundSprite, UserPrefs::Background,
          "background");
}

void SceneController::ChangeTable() {
    eng::Node* table = eng::Engine::current().findWithTag(TableTag);
    if (!table) {
        eng::Log::write("Exception : no object is tagged Table");
        return;
    }
    dress({table}, TableSprite, UserPrefs::Tabel, "table");
}

void SceneController::fontsChanged() {
    showOverlay(true);
    node().sendMessage("setFonts", true);
    showOverlay(false);
}

}  // namespace rummy
