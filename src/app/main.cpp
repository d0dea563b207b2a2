#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/options.h"
#include "app/scenes.h"
#include "engine/engine.h"
#include "engine/one_line.h"
#include "engine/sdl/system.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include "engine/node.h"
#include "engine/prefs.h"
#include "engine/script.h"

namespace {
// The browser runs one frame per animation frame, from its own loop; the run outlives main().
std::unique_ptr<rummy::AppRun> g_run;

bool browserFrame(void*) {
    const int status = g_run->frame();
    if (status < 0) return true;
    std::printf("rummy: ended with status %d\n", status);
    g_run.reset();
    return false;
}
}  // namespace

// What the page's tests ask the running game (web/tests/).
extern "C" {
// An object's centre on the 1280x720 screen (x from the left, y from the top) and whether it is
// shown, as "X Y 1" or "X Y 0"; empty when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* rummy_find(const char* path) {
    static std::string out;
    out.clear();
    if (!g_run) return out.c_str();
    const eng::Node* n = g_run->engine().findPath(path);
    if (!n) return out.c_str();
    const eng::Vec2 p = eng::ScriptRunner::screenPoint(*n);
    out = std::to_string(p.x) + " " + std::to_string(eng::Engine::kHeight - p.y) + " " +
          (eng::ScriptRunner::isShown(n) ? "1" : "0");
    return out.c_str();
}

// A stored preference as text; empty when there is none.
EMSCRIPTEN_KEEPALIVE const char* rummy_pref(const char* key) {
    static std::string out;
    out = eng::Prefs::global().getAsText(key).value_or("");
    return out.c_str();
}
}
#endif

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = rummy::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "rummy: %s\n%s", eng::oneLine(error).c_str(), rummy::usageText());
        return 2;
    }
    if (options->help) {
        eng::Engine engine;  // only to ask which scenes there are
        rummy::registerScenes(engine);
        std::fputs(rummy::helpText(engine.sceneNames(), rummy::firstScene()).c_str(), stdout);
        return 0;
    }
#ifdef __EMSCRIPTEN__
    int status = 0;
    g_run = rummy::AppRun::start(*options, status);
    if (!g_run) return status;
    g_run->setSelfPaced(false);
    eng::sdl::runBrowserFrames(&browserFrame, nullptr);
    return 0;
#else
    return rummy::runApp(*options);
#endif
}
