#pragma once
// What the main menu asks of the rest of the app, in one place: changing scene, whether the
// internet is reachable, telling the app the language changed, leaving the app, the store page.
// Each is a plain call with a default that the app (or a test) may replace.
#include <functional>
#include <string>

namespace rummy {

struct MenuPorts {
    // Changes scene from a menu control: by default through the scene controller's overlay when
    // there is one, else directly.
    static inline std::function<void(const std::string& scene)> loadScene;
    // The last connectivity answer (true before any check has completed); by default
    // InternetStatus, which starts a new check at each read.
    static inline std::function<bool()> internetAvailable;
    // The language changed: by default the scene controller's overlay takes the new fonts.
    static inline std::function<void()> fontsChanged;
    // Leaves the app.
    static inline std::function<void()> quit;
    // Opens an address in the platform's store or browser.
    static inline std::function<void(const std::string& url)> openUrl;

    // The calls above, falling back to the defaults when one is not set.
    static void LoadScene(const std::string& scene);
    static bool InternetAvailable();
    static void FontsChanged();
    static void Quit();
    static void OpenUrl(const std::string& url);
    // Puts every call back to its default.
    static void reset();
};

}  // namespace rummy
