/*
 * Wraps a handful of SDL calls so that callers see strings and bools instead of SDL's null
 * pointers and status codes. Where a function takes `error`, it writes it only on failure, so the
 * returned value must be looked at first.
 */
#include "engine/sdl/system.h"

#include <SDL.h>

namespace eng::sdl {

std::string prefPath(const char* org, const char* app, std::string& error) {
    char* p = SDL_GetPrefPath(org, app);
    if (!p) {
        error = SDL_GetError();
        return {};
    }
    // SDL allocated this string, so it is copied before SDL_free releases it.
    std::string dir = p;
    SDL_free(p);
    return dir;
}

bool setClipboardText(const std::string& text, std::string& error) {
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

void keepScreenAwake(bool on) {
    if (on)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

// SDL reports whether the saver is allowed, the opposite of what is asked here.
bool screenKeptAwake() {
    // Without a video subsystem SDL answers "enabled"; nothing can sleep there anyway.
    return SDL_IsScreenSaverEnabled() == SDL_FALSE;
}

}  // namespace eng::sdl
