#include "engine/sdl/platform.h"

#include <cstdio>
#include <cstring>
#include <string>

#if defined(__unix__)
#include <unistd.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/audio.h"
#include "engine/log.h"

namespace eng {
namespace {

// Libraries SDL loads for a driver it only tries (ALSA with no sound card, Wayland outside a
// session) write their complaints straight to stderr, where a player reads them as the game's.
// For its lifetime stderr goes to a scratch file, whose lines then go to the log (--verbose).
class StderrToLog {
  public:
    StderrToLog() {
#if defined(__unix__)
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(2) : -1;
        if (saved_ < 0 || ::dup2(::fileno(file_), 2) < 0) release();
#endif
    }
    ~StderrToLog() {
#if defined(__unix__)
        if (!file_) return;
        std::fflush(stderr);
        ::dup2(saved_, 2);
        std::rewind(file_);
        char line[512];
        for (int n = 0; n < 50 && std::fgets(line, sizeof line, file_); ++n) {
            line[std::strcspn(line, "\r\n")] = 0;
            if (line[0]) Log::write(std::string("sdl: ") + line);
        }
        release();
#endif
    }
    StderrToLog(const StderrToLog&) = delete;
    StderrToLog& operator=(const StderrToLog&) = delete;

  private:
#if defined(__unix__)
    void release() {
        if (saved_ >= 0) ::close(saved_);
        if (file_) std::fclose(file_);
        saved_ = -1;
        file_ = nullptr;
    }
    std::FILE* file_ = nullptr;
    int saved_ = -1;
#endif
};

// With a logical size set, SDL has already mapped mouse positions to the logical screen
// (letterbox included) and finger positions to fractions of it; only y has to turn round.
Vec2 logicalToWorld(float x, float y) {
    return {x, static_cast<float>(SdlRenderer::kHeight) - y};
}

// The keys the game plays by; letters by the key's meaning in the user's layout.
bool playKey(const SDL_Keysym& sym, KeyPress& k) {
    switch (sym.sym) {
        case SDLK_LEFT: k.key = Key::Left; break;
        case SDLK_RIGHT: k.key = Key::Right; break;
        case SDLK_UP: k.key = Key::Up; break;
        case SDLK_DOWN: k.key = Key::Down; break;
        case SDLK_SPACE: k.key = Key::Space; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: k.key = Key::Enter; break;
        case SDLK_TAB: k.key = Key::Tab; break;
        default:
            if (sym.sym < SDLK_a || sym.sym > SDLK_z) return false;
            k.key = Key::Letter;
            k.letter = static_cast<char>('a' + (sym.sym - SDLK_a));
    }
    k.ctrl = (sym.mod & KMOD_CTRL) != 0;
    k.shift = (sym.mod & KMOD_SHIFT) != 0;
    return true;
}

class InputAdapter : public InputSink {
  public:
    explicit InputAdapter(Input& in) : in_(in) {}
    void pointerDown(Vec2 p, int id) override { in_.pointerDown(p, id); }
    void fingerDown(Vec2 p, int id) override { in_.pointerDown(p, id, true); }
    void pointerMove(Vec2 p, int id) override { in_.pointerMove(p, id); }
    void pointerUp(Vec2 p, int id) override { in_.pointerUp(p, id); }
    void backKey() override { in_.backKey(); }
    void backKeyUp() override { in_.backKeyUp(); }
    void background() override { in_.background(); }
    void foreground() override { in_.foreground(); }
    void closeRequested() override { in_.closeRequest(); }
    void typeText(const char* utf8) override { in_.typeText(utf8); }
    void backspace() override { in_.backspace(); }
    void enter() override { in_.enter(); }
    void keyPress(const KeyPress& k) override { in_.keyPress(k); }
    void dropFile(const char* path) override { in_.dropFile(path); }

  private:
    Input& in_;
};

}  // namespace

SdlPlatform::SdlPlatform(const PlatformOptions& o) : headless_(o.headless) {
    if (headless_) {
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    // Stop signals are the app's own (engine/stop_signal.h): SDL would make them a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Mouse and touch come in on one path each, never both for the same touch.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "0");

    int started = 0;
    {
        StderrToLog quiet;
        started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        Log::write(std::string("platform: SDL failed to start: ") + SDL_GetError());
        return;
    }
    startedVideo_ = true;
    // Without a display SDL falls back to a driver that draws nowhere: a window run would go on
    // unseen for ever. Only a headless run, or one that asked for such a driver by name
    // (SDL_VIDEODRIVER), may use one.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool drawsNowhere =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
    if (!headless_ && drawsNowhere && !(asked && SDL_strcasecmp(asked, driver) == 0)) {
        noDisplay_ = true;
        return;
    }
    SDL_DisableScreenSaver();  // keeps the screen awake

    renderer_ = headless_
                    ? SdlRenderer::createHeadless()
                    : SdlRenderer::createWindow(o.title, o.windowWidth, o.windowHeight, o.vsync);
    // Text input starts off; a text field asks for it while it has the focus.
    if (renderer_) SDL_StopTextInput();
    if (o.audio) {
        audio_ = std::make_unique<SdlMixerBackend>();
        bool opened = false;
        {
            StderrToLog quiet;
            opened = audio_->open();
        }
        if (opened) {
            Audio::setBackend(audio_.get());
        } else {
            audio_.reset();
        }
    }
}

SdlPlatform::~SdlPlatform() {
    audio_.reset();  // hands Audio back to the null backend
    renderer_.reset();
    if (startedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool SdlPlatform::pumpEvents(Input& input) {
    // Text composition (and a phone's keyboard) only while a text field has the focus.
    if (input.textInputWanted != textInput_) {
        textInput_ = input.textInputWanted;
        textInput_ ? SDL_StartTextInput() : SDL_StopTextInput();
#ifdef __EMSCRIPTEN__
        // The page's hidden field takes the focus, so a phone shows its keyboard (web/index.html).
        EM_ASM({
            if (Module.rummyTextInput) Module.rummyTextInput(!!$0);
        }, textInput_);
#endif
    }
    InputAdapter a(input);
    return pumpEvents(a);
}

bool SdlPlatform::pumpEvents(InputSink& sink) {
    bool running = true;
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (!handleEvent(e, sink)) running = false;
    return running;
}

int SdlPlatform::findPointer(int64_t owner) const {
    for (int i = 0; i < kPointers; ++i)
        if (pointerOwner_[i] == owner) return i;
    return -1;
}

int SdlPlatform::claimPointer(int64_t owner) {
    int i = findPointer(owner);
    if (i >= 0) return i;
    i = findPointer(kFree);
    if (i >= 0) pointerOwner_[i] = owner;
    return i;  // -1: more fingers than input follows
}

bool SdlPlatform::handleEvent(const SDL_Event& e, InputSink& sink) {
    switch (e.type) {
        case SDL_QUIT:
            sink.closeRequested();
            return false;
        case SDL_MOUSEBUTTONDOWN: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            int id = claimPointer(kMouse);
            if (id >= 0) sink.pointerDown(logicalToWorld(e.button.x, e.button.y), id);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            int id = findPointer(kMouse);  // moves count only while the button is held
            if (id >= 0) sink.pointerMove(logicalToWorld(e.motion.x, e.motion.y), id);
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            int id = findPointer(kMouse);
            if (id < 0) break;
            pointerOwner_[id] = kFree;
            sink.pointerUp(logicalToWorld(e.button.x, e.button.y), id);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int64_t owner = static_cast<int64_t>(e.tfinger.fingerId);
            if (owner == kFree || owner == kMouse) owner ^= 2;  // keep the markers apart
            int id = e.type == SDL_FINGERDOWN ? claimPointer(owner) : findPointer(owner);
            if (id < 0) break;
            Vec2 p = logicalToWorld(e.tfinger.x * SdlRenderer::kWidth,
                                    e.tfinger.y * SdlRenderer::kHeight);
            if (e.type == SDL_FINGERDOWN) {
                sink.fingerDown(p, id);
            } else if (e.type == SDL_FINGERMOTION) {
                sink.pointerMove(p, id);
            } else {
                pointerOwner_[id] = kFree;
                sink.pointerUp(p, id);
            }
            break;
        }
        // Minimised and restored on the desktop; sent away and back on a phone.
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) sink.background();
            if (e.window.event == SDL_WINDOWEVENT_RESTORED) sink.foreground();
#ifdef __EMSCRIPTEN__
            // A page's tab put away and brought back (visibilitychange).
            if (e.window.event == SDL_WINDOWEVENT_HIDDEN && !pageHidden_) {
                pageHidden_ = true;
                sink.background();
            }
            if (e.window.event == SDL_WINDOWEVENT_SHOWN && pageHidden_) {
                pageHidden_ = false;
                sink.foreground();
            }
#endif
            // The window's picture was lost or stretched: it has to be drawn again.
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESTORED ||
                e.window.event == SDL_WINDOWEVENT_SHOWN)
                redraw_ = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            sink.background();
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            sink.foreground();
            break;
        case SDL_TEXTINPUT:
            sink.typeText(e.text.text);
            break;
        case SDL_DROPFILE:
            if (e.drop.file) {
                sink.dropFile(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_KEYDOWN:
            // Editing keys repeat while held, as in any text field.
            if (e.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) sink.backspace();
            if (e.key.keysym.scancode == SDL_SCANCODE_RETURN ||
                e.key.keysym.scancode == SDL_SCANCODE_KP_ENTER)
                sink.enter();
            if (KeyPress k; playKey(e.key.keysym, k)) {
                k.repeat = e.key.repeat != 0;
                sink.keyPress(k);
            }
            if (e.key.repeat) break;
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                sink.backKey();
            break;
        case SDL_KEYUP:
            if (e.key.keysym.scancode == SDL_SCANCODE_ESCAPE ||
                e.key.keysym.scancode == SDL_SCANCODE_AC_BACK)
                sink.backKeyUp();
            break;
        default:
            break;
    }
    return true;
}

}  // namespace eng
