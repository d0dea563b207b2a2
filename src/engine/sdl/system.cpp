/*
 * Forwards desktop requests to SDL and turns its failure codes into a bool or an empty string plus
 * a reason in `error`, which is left untouched on success. No state is kept here except the
 * browser loop's callback. Browser builds add the save and frame hooks, which do nothing
 * elsewhere.
 */
#include "engine/sdl/system.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace eng::sdl {

void savedFilesChanged() {
#ifdef __EMSCRIPTEN__
    // web/pre.js: one IndexedDB write at a time, the latest state last.
    EM_ASM({
        if (Module.rummySaveFiles) Module.rummySaveFiles();
    });
#endif
}

void runBrowserFrames(bool (*frame)(void*), void* arg) {
#ifdef __EMSCRIPTEN__
    struct Loop {
        bool (*frame)(void*);
        void* arg;
    };
    // Static because this function returns while the browser still calls back with `&loop`; a
    // local would be gone by the first frame.
    static Loop loop;
    loop = {frame, arg};
    emscripten_set_main_loop_arg(
        [](void* p) {
            auto* l = static_cast<Loop*>(p);
            if (!l->frame(l->arg)) emscripten_cancel_main_loop();
        },
        &loop, 0, false);
#else
    (void)frame;
    (void)arg;
#endif
}

std::string prefPath(const char* org, const char* app, std::string& error) {
    char* p = SDL_GetPrefPath(org, app);
    if (!p) {
        error = SDL_GetError();
        return {};
    }
    // Copied first, since SDL allocated the buffer and it must go back through SDL_free.
    std::string dir = p;
    SDL_free(p);
    return dir;
}

bool setClipboardText(const std::string& text, std::string& error) {
    // The subsystem test comes first, so a headless run counts as success and never reaches the
    // clipboard.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_SetClipboardText(text.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

std::uint64_t counter() {
    return SDL_GetPerformanceCounter();
}

std::uint64_t counterFrequency() {
    return SDL_GetPerformanceFrequency();
}

void delayMs(std::uint32_t ms) {
    SDL_Delay(ms);
}

std::string lastError() {
    return SDL_GetError();
}

bool openUrl(const std::string& url, std::string& error) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    error = SDL_GetError();
    return false;
}

}  // namespace eng::sdl

namespace eng::sdl {

// A plain switch, not a count: one call with false undoes any number with true.
void keepScreenAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool screenKeptAwake() {
    // Without a video subsystem SDL answers "enabled"; nothing can sleep there anyway.
    return SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

}  // namespace eng::sdl
