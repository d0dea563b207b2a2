#include "progress/menu_ports.h"

#include "engine/engine.h"
#include "platform/store_page.h"
#include "services/admanager.h"
#include "services/internet_status.h"
#include "services/scene_controller.h"

namespace rummy {

void MenuPorts::LoadScene(const std::string& scene) {
    if (loadScene) return loadScene(scene);
    SceneController::Load(scene);  // behind the loading overlay when there is a controller
}

bool MenuPorts::InternetAvailable() {
    if (internetAvailable) return internetAvailable();
    // The run's advertising manager owns the answer; scenes built without it ask their own probe.
    if (!Admanager::Instance->dormant()) return Admanager::Instance->isInternetAvailabel();
    return InternetStatus::isInternetAvailabel();
}

void MenuPorts::FontsChanged() {
    if (fontsChanged) return fontsChanged();
    if (SceneController::instance) SceneController::instance->fontsChanged();
}

void MenuPorts::Quit() {
    if (quit) return quit();
    platform::quitApp();
}

void MenuPorts::OpenUrl(const std::string& url) {
    if (openUrl) return openUrl(url);
    platform::openStorePage(url);
}

void MenuPorts::reset() {
    loadScene = nullptr;
    internetAvailable = nullptr;
    fontsChanged = nullptr;
    quit = nullptr;
    openUrl = nullptr;
}

}  // namespace rummy
