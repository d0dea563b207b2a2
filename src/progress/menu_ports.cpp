#include "progress/menu_ports.h"

#include "engine/engine.h"
#include "platform/store_page.h"
#include "services/internet_status.h"
#include "services/scene_controller.h"

namespace rummy {

void MenuPorts::LoadScene(const std::string& scene) {
    if (loadScene) return loadScene(scene);
    SceneController::Load(scene);  // behind the loading overlay when there is a controller
}

bool MenuPorts::InternetAvailable() {
    return internetAvailable ? internetAvailable() : InternetStatus::isInternetAvailabel();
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
