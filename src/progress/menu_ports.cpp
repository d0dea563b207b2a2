#include "progress/menu_ports.h"

#include "engine/engine.h"
#include "platform/store_page.h"
#include "services/internet_status.h"

namespace rummy {

void MenuPorts::LoadScene(const std::string& scene) {
    if (loadScene) return loadScene(scene);
    if (eng::Engine::hasCurrent()) eng::Engine::current().loadScene(scene);
}

bool MenuPorts::InternetAvailable() {
    return internetAvailable ? internetAvailable() : InternetStatus::isInternetAvailabel();
}

void MenuPorts::FontsChanged() {
    if (fontsChanged) fontsChanged();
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
