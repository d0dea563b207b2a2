/*
 * Turns a store or web address into one the desktop's browser can open, records it and, if the
 * browser is on, opens it. openStorePage() passes its address through desktopAddress(), so one
 * refused there is neither recorded nor opened. The browser switch and the last address are plain
 * globals without a lock.
 */
#include "platform/store_page.h"

#include <cctype>
#include <cstdlib>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/sdl/system.h"

namespace rummy::platform {
namespace {
constexpr std::string_view kMarket = "market://details?id=";
bool g_browser = false;  // the app turns it on for a windowed run
std::string g_last;

// A variable that is set but empty counts as unset, so the fallback applies.
std::string setting(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v && *v ? v : fallback;
}

bool plainPackageId(std::string_view id) {
    if (id.empty()) return false;
    for (char c : id)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_') return false;
    return true;
}
}  // namespace

std::string appPackageId() {
    return setting("RUMMY_PACKAGE_ID", "com.example.rummy13");
}

std::string storePageAddress(std::string_view packageId) {
    return std::string(kMarket) + std::string(packageId);
}

std::optional<std::string> desktopAddress(std::string_view address) {
    if (address.starts_with(kMarket)) {
        // Everything after the prefix is the id, so an extra '&' or '=' parameter there gets the
        // whole address refused.
        const std::string_view id = address.substr(kMarket.size());
        if (!plainPackageId(id)) return std::nullopt;
        return setting("RUMMY_STORE_WEB_URL", "https://play.google.com/store/apps/details?id=") +
               std::string(id);
    }
    if (address.starts_with("https://") || address.starts_with("http://"))
        return std::string(address);
    return std::nullopt;
}

bool openStorePage(std::string_view address) {
    const auto url = desktopAddress(address);
    if (!url) {
        eng::Log::write("open url refused: " + std::string(address));
        return false;
    }
    // Recorded before the browser is tried, so the address can be read back even when opening
    // fails.
    g_last = *url;
    eng::Log::write("open url: " + *url);
    if (!g_browser) return true;
    if (std::string error; !eng::sdl::openUrl(*url, error)) {
        eng::Log::write("open url failed: " + error);
        return false;
    }
    return true;
}

void setBrowserEnabled(bool on) {
    g_browser = on;
}

const std::string& lastOpenedAddress() {
    return g_last;
}

void quitApp() {
    eng::Log::write("quit");
    if (eng::Engine::hasCurrent()) eng::Engine::current().requestQuit();
}

}  // namespace rummy::platform
