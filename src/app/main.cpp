#include <cmath>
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
#include "services/player_records.h"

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

// One request of the player-record client, as `rummy-tool records` sends it: "add", "get" (the
// player's id in `id`) or "update". It answers in the log (--verbose), as on the desktop.
EMSCRIPTEN_KEEPALIVE void rummy_records(const char* op, const char* id) {
    if (!g_run || !op) return;
    eng::Node& root = g_run->engine().persistentRoot();
    eng::Node* node = root.find("PlayerRecords");
    if (!node) node = root.addChild("PlayerRecords");
    auto helper = [node]<class T>(T*) {
        T* h = node->get<T>();
        return h ? h : node->add<T>();
    };
    const std::string what = op;
    if (what == "add") helper(static_cast<rummy::AddDataHelper*>(nullptr))->AddNewPlayer();
    if (what == "get")
        helper(static_cast<rummy::GetDataHelper*>(nullptr))->GetPlayerAllData(id ? id : "");
    if (what == "update") helper(static_cast<rummy::UpdateDataHelper*>(nullptr))->UpdatePlayer();
}

// 1 while the game is in the background (the page's tab put away), else 0.
EMSCRIPTEN_KEEPALIVE int rummy_in_background() {
    return g_run && g_run->engine().inBackground() ? 1 : 0;
}

// Every button a tap can reach now (on the screen, shown, taking input, not under something else
// at its centre), one a line: "PATH WIDTH HEIGHT", its size on the 1280x720 screen.
EMSCRIPTEN_KEEPALIVE const char* rummy_targets() {
    static std::string out;
    out.clear();
    if (!g_run) return out.c_str();
    eng::Engine& engine = g_run->engine();
    auto pathOf = [](const eng::Node* n) {
        std::string path;
        for (; n; n = n->parent()) path = n->name() + (path.empty() ? "" : "/") + path;
        return path;
    };
    auto walk = [&](auto&& self, const eng::Node& n) -> void {
        if (!n.activeSelf()) return;
        for (size_t i = 0; i < n.childCount(); ++i) self(self, *n.child(i));
        bool button = false;
        for (auto& b : n.behaviours())
            if (b->kind() == eng::Behaviour::Kind::Button && b->isActiveAndEnabled()) button = true;
        if (!button || !eng::ScriptRunner::isShown(&n) || !eng::Input::interactableInHierarchy(&n))
            return;
        const eng::Vec2 c = eng::ScriptRunner::screenPoint(n);
        if (c.x < 0 || c.y < 0 || c.x > eng::Engine::kWidth || c.y > eng::Engine::kHeight)
            return;  // slid away off the screen
        const eng::Node* hit = eng::Input::raycast(engine, c);
        for (; hit && hit != &n; hit = hit->parent()) {
        }
        if (!hit) return;
        const eng::Affine& m = n.worldMatrix();
        const eng::Vec2 s = n.size();
        const eng::Vec3 o = m.apply({0, 0, 0}), x = m.apply({s.x, 0, 0}), y = m.apply({0, s.y, 0});
        const float w = std::hypot(x.x - o.x, x.y - o.y), h = std::hypot(y.x - o.x, y.y - o.y);
        out += pathOf(&n) + " " + std::to_string(w) + " " + std::to_string(h) + "\n";
    };
    walk(walk, engine.persistentRoot());
    walk(walk, engine.sceneRoot());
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
