#pragma once
// The few desktop services the layers above reach through SDL: the saved-files folder, the
// clipboard, the browser and the main loop's pacing. Kept here so SDL stays inside engine/sdl.
#include <cstdint>
#include <string>

namespace eng::sdl {

// The platform's folder for this program's files (ends in a slash); empty when the platform
// gives none, with SDL's reason in `error`.
std::string prefPath(const char* org, const char* app, std::string& error);

// Says that a saved file was written in full (a store transaction ended). The desktop's files
// are on disk already; the browser's are copied to IndexedDB, as one snapshot, soon after.
void savedFilesChanged();

// Puts `text` on the clipboard. Without a video subsystem (headless) there is no clipboard and
// nothing happens; false, with SDL's reason in `error`, when the clipboard refused it.
bool setClipboardText(const std::string& text, std::string& error);

// Opens `url` in the desktop's browser; false, with SDL's reason in `error`, when it cannot.
bool openUrl(const std::string& url, std::string& error);

// The high-resolution counter and its ticks per second (frame pacing, a seed from the clock).
std::uint64_t counter();
std::uint64_t counterFrequency();
// Sleeps about `ms` milliseconds.
void delayMs(std::uint32_t ms);
// SDL's text for its last failure.
std::string lastError();

// The browser's main loop: calls `frame` once per animation frame until it returns false.
// Returns at once; only the browser build has it (elsewhere the caller loops).
void runBrowserFrames(bool (*frame)(void*), void* arg);

}  // namespace eng::sdl

namespace eng::sdl {

// Keeps the display from sleeping or starting the screen saver while the app runs (`on`), or
// lets it sleep again.
void keepScreenAwake(bool on);
bool screenKeptAwake();

}  // namespace eng::sdl
