/*
 * Freezes game time while the quit panel is up and restores it on either answer; awake runs the No
 * path, so a scene begins unfrozen with the panel hidden.
 */
#include "services/window_manager.h"

#include "engine/engine.h"
#include "services/scene_controller.h"

namespace rummy {
namespace {
void showGroup(eng::CanvasGroup* g, bool on) {
    if (!g) return;
    g->alpha = on ? 1.f : 0.f;
    g->interactable = on;
    g->blocksRaycasts = on;
}
}  // namespace

void WindowManager::update() {
    if (eng::Engine::current().input().backPressed()) DoQuit();
}

void WindowManager::DoQuit() {
    eng::Time::setTimeScale(0);
    showGroup(QuitCanvas, true);
}

void WindowManager::DoConfirmQuitNo() {
    eng::Time::setTimeScale(1);
    showGroup(QuitCanvas, false);
}

void WindowManager::DoConfirmQuitYes() {
    // Restored before loading, or the frozen scale would carry over.
    eng::Time::setTimeScale(1);
    // The panel goes with its scene.
    SceneController::Load(SceneController::MAINMENU);
}

}  // namespace rummy
