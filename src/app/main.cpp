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

#include "engine/input.h"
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
// An object's centre on the 1280x720 screen (x from the left, y from the top), whether it is
// shown and whether a tap there reaches it, as "X Y SHOWN TAPPABLE UNDER" (1 or 0, then the
// path of what a tap there reaches); empty when there is no such object.
EMSCRIPTEN_KEEPALIVE const char* rummy_find(const char* path) {
    static std::string out;
    out.clear();
    if (!g_run) return out.c_str();
    const eng::Node* n = g_run->engine().findPath(path);
    if (!n) return out.c_str();
    const eng::Vec2 p = eng::ScriptRunner::screenPoint(*n);
    // A tap there lands on it: the topmost target under its centre is it, in it, around it or
    // beside it (a card's picture beside its tap area), and takes input (not under a panel,
    // not fading in).
    const eng::Node* hit = eng::Input::raycast(g_run->engine(), p);
    auto within = [](const eng::Node* a, const eng::Node* b) {
        for (; a; a = a->parent())
            if (a == b) return true;
        return false;
    };
    const eng::Node* near = n->parent() ? n->parent() : n;
    const bool tappable = hit && (within(hit, near) || within(n, hit)) &&
                          eng::Input::interactableInHierarchy(hit);
    std::string under;  // what a tap there would reach, for a test's message
    for (const eng::Node* a = hit; a; a = a->parent()) under = a->name() + (under.empty() ? "" : "/") + under;
    out = std::to_string(p.x) + " " + std::to_string(eng::Engine::kHeight - p.y) + " " +
          (eng::ScriptRunner::isShown(n) ? "1" : "0") + " " + (tappable ? "1" : "0") + " " + under;
    return out.c_str();
}

// The phone's or browser's back (web/index.html keeps a history entry in front for it).
EMSCRIPTEN_KEEPALIVE void rummy_back_key() {
    if (!g_run) return;
    g_run->engine().input().backKey();  // pressed and released
    g_run->engine().input().backKeyUp();
}

// Typed into the page's hidden field (a phone's keyboard): text, '\b' for a backspace and '\n'
// for the keyboard's done key, as the desktop's keys give them.
EMSCRIPTEN_KEEPALIVE void rummy_type_text(const char* text) {
    if (!g_run || !text) return;
    std::string plain;
    auto flush = [&] {
        if (!plain.empty()) g_run->engine().input().typeText(plain);
        plain.clear();
    };
    for (const char* c = text; *c; ++c) {
        if (*c == '\b' || *c == '\n') {
            flush();
            *c == '\b' ? g_run->engine().input().backspace() : g_run->engine().input().enter();
        } else {
            plain += *c;
        }
    }
    flush();
}

// The page is being closed or reloaded (beforeunload): no frame comes after this, so the run
// ends here as a stop from outside would end it, and its files go to IndexedDB.
EMSCRIPTEN_KEEPALIVE void rummy_page_closing() {
    if (!g_run) return;
    const int status = g_run->stop("Stopped by the page closing");
    g_run.reset();
    emscripten_cancel_main_loop();
    std::printf("rummy: ended with status %d\n", status);
    eng::sdl::savedFilesChanged();
}

// 1 while the game is in the background (the page's tab put away), else 0.
EMSCRIPTEN_KEEPALIVE int rummy_in_background() {
    return g_run && g_run->engine().inBackground() ? 1 : 0;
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
