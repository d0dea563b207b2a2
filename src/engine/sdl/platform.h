#pragma once
// Starts SDL for a window or for a headless run, owns the renderer and the sound backend, and
// turns SDL's events into the engine's pointer and back-key input.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/input.h"
#include "engine/math.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/sdl_audio.h"

namespace eng {

struct PlatformOptions {
    bool headless = false;  // no window, silent audio (SDL's dummy drivers)
    bool audio = true;      // open a sound device (a failure leaves sound silent)
    std::string title = "Rummy";
    int windowWidth = SdlRenderer::kWidth, windowHeight = SdlRenderer::kHeight;
    bool vsync = true;
};

// Where pumped input goes; Input takes it in the app, tests record it.
class InputSink {
  public:
    virtual ~InputSink() = default;
    virtual void pointerDown(Vec2 world, int id) = 0;
    // A finger, not a mouse, went down (it reaches a little around where it lands).
    virtual void fingerDown(Vec2 world, int id) { pointerDown(world, id); }
    virtual void pointerMove(Vec2 world, int id) = 0;
    virtual void pointerUp(Vec2 world, int id) = 0;
    virtual void backKey() = 0;
    virtual void background() {}
    virtual void foreground() {}
    virtual void backKeyUp() {}
    // The window's close button (or the system) asked the app to quit.
    virtual void closeRequested() {}
    virtual void typeText(const char* /*utf8*/) {}
    virtual void backspace() {}
    virtual void enter() {}
    virtual void keyPress(const KeyPress& /*k*/) {}
    virtual void dropFile(const char* /*path*/) {}
};

class SdlPlatform {
  public:
    static constexpr int kPointers = 4;

    explicit SdlPlatform(const PlatformOptions& options = {});
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // False when SDL or the renderer could not be started (the reason is logged).
    bool ok() const { return renderer_ != nullptr; }
    bool headless() const { return headless_; }
    // A window was asked for but there is no display to show it on.
    bool noDisplay() const { return noDisplay_; }
    SdlRenderer* renderer() const { return renderer_.get(); }
    // The sound backend, installed as Audio's backend; null when no device could be opened.
    SdlMixerBackend* audio() const { return audio_.get(); }

    // Handles every pending SDL event; false when the user asked to quit (window closed), which
    // the sink is told too: whether to quit is the app's answer, not the platform's.
    bool pumpEvents(Input& input);
    bool pumpEvents(InputSink& sink);
    // One event; false for a quit request.
    bool handleEvent(const SDL_Event& e, InputSink& sink);
    // True once after the window was exposed, restored or resized since the last call.
    bool takeRedraw() { return std::exchange(redraw_, false); }

  private:
    bool pageHidden_ = false;  // the browser's tab is put away
    int claimPointer(int64_t owner);
    int findPointer(int64_t owner) const;

    bool headless_ = false;
    bool startedVideo_ = false;
    bool noDisplay_ = false;
    bool redraw_ = false;
    bool textInput_ = false;
    std::unique_ptr<SdlRenderer> renderer_;
    std::unique_ptr<SdlMixerBackend> audio_;
    // Pointer ids handed to input: the mouse and each finger take the lowest free one.
    static constexpr int64_t kFree = INT64_MIN, kMouse = INT64_MIN + 1;
    int64_t pointerOwner_[kPointers] = {kFree, kFree, kFree, kFree};
};

}  // namespace eng
