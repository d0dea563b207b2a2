// SDL start-up in both modes, and SDL events turned into pointer, back-key and app-lifecycle
// input: mouse and touch on one path, positions through the letterbox into world space (y up).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "engine/engine.h"
#include "engine/sdl/platform.h"

using namespace eng;

namespace {

// Turns each sink call into exactly one string, so a test can check the content and the order of a
// whole pump by comparing one vector.
struct Recorder : InputSink {
    std::vector<std::string> events;
    // Positions are rounded to the nearest whole unit, so a small float error from the scaling
    // does not matter: 99.9998 is recorded as 100. An entry reads "down 100,50 #0", the number
    // after # being the pointer id.
    void add(const char* what, Vec2 p, int id) {
        events.push_back(
            std::string(what) + " " + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
            std::to_string(static_cast<int>(std::lround(p.y))) + " #" + std::to_string(id));
    }
    void pointerDown(Vec2 p, int id) override { add("down", p, id); }
    void pointerMove(Vec2 p, int id) override { add("move", p, id); }
    void pointerUp(Vec2 p, int id) override { add("up", p, id); }
    void backKey() override { events.push_back("back"); }
    void typeText(const char* t) override { events.push_back(std::string("text ") + t); }
    void backspace() override { events.push_back("backspace"); }
    void enter() override { events.push_back("enter"); }
    void dropFile(const char* f) override { events.push_back(std::string("drop ") + f); }
    // Ctrl goes in front and the repeat mark behind, as in "key ctrl+z" or "key left (repeat)". A
    // key without its own case is still recorded, as "other", so an unexpected key press breaks
    // the comparison instead of passing unseen.
    void keyPress(const KeyPress& k) override {
        std::string s = "key ";
        if (k.ctrl) s += "ctrl+";
        switch (k.key) {
            case Key::Left: s += "left"; break;
            case Key::Space: s += "space"; break;
            case Key::Enter: s += "enter"; break;
            case Key::Letter: s += k.letter; break;
            default: s += "other";
        }
        if (k.repeat) s += " (repeat)";
        events.push_back(s);
    }
};

// Gives each test its own platform with a window and no sound. The helpers only queue SDL events;
// nothing reaches the sink until pump() or pumpEvents() runs, so several events can be queued and
// checked as one batch.
class WindowPlatform : public ::testing::Test {
  protected:
    // The driver variable has to be set before the platform is built, because SDL reads it when
    // video starts. The last argument of setenv, 0, keeps a driver the environment already names.
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "dummy", 0);  // no display needed
        PlatformOptions o;
        o.audio = false;
        o.windowWidth = 1600;  // wider than 16:9: bars left and right
        o.windowHeight = 720;
        p = std::make_unique<SdlPlatform>(o);
        ASSERT_TRUE(p->ok());
        // Starting a window queues events of its own. They are gathered and thrown away here, so
        // that the first pump of a test sees only what the test pushed.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        windowId = SDL_GetWindowID(p->renderer()->window());
    }
    // Takes window pixels with y down, bars included, not logical positions. A which of
    // SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
    void mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            // The state claims a held left button in every motion sent from here, even with no
            // press before it. A move that must be ignored therefore has to be ignored for want of
            // a press, not because of this mask.
            e.motion = {type, 0, windowId, which, type == SDL_MOUSEMOTION ? SDL_BUTTON_LMASK : 0u,
                        x,    y, 0,        0};
        } else {
            e.button.type = type;
            e.button.windowID = windowId;
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    // SDL gives touch positions as fractions of the whole window, y down. With bars of 160 px in
    // 1600, a fraction f of the logical width lies at 0.1 + 0.8 * f.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        e.tfinger.windowID = windowId;
        SDL_PushEvent(&e);
    }
    void window(Uint8 event) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.type = SDL_WINDOWEVENT;
        e.window.windowID = windowId;
        e.window.event = event;
        SDL_PushEvent(&e);
    }
    void app(Uint32 type) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    }
    // Fills in only the scancode and leaves sym at 0, so letters and play keys are not recognised:
    // Return sent this way gives "enter" alone, while keySym gives "enter" and "key enter".
    void key(SDL_Scancode sc, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.repeat = repeat;
        e.key.keysym.scancode = sc;
        SDL_PushEvent(&e);
    }
    // A key by its meaning in the layout (as SDL reports sym) with modifiers.
    void keySym(SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.type = SDL_KEYDOWN;
        e.key.windowID = windowId;
        e.key.repeat = repeat;
        e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
        e.key.keysym.sym = sym;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }
    // Starts with an empty recorder, so the result holds this pump's input only. It also expects
    // that no quit was asked for; a test that pushes SDL_QUIT must call pumpEvents itself.
    std::vector<std::string> pump() {
        Recorder r;
        EXPECT_TRUE(p->pumpEvents(r));
        return r.events;
    }

    std::unique_ptr<SdlPlatform> p;
    Uint32 windowId = 0;
};

using Events = std::vector<std::string>;

}  // namespace

TEST_F(WindowPlatform, MousePositionsGoThroughTheLetterboxWithYUp) {
    // The logical screen sits 160 px from the window's left edge.
    mouse(SDL_MOUSEBUTTONDOWN, 160 + 100, 720 - 50);
    mouse(SDL_MOUSEMOTION, 160 + 640, 360);
    // The flip is 720 - y, so the window's top row gives 720, not 719.
    mouse(SDL_MOUSEBUTTONUP, 160 + 1279, 0);
    EXPECT_EQ(pump(), (Events{"down 100,50 #0", "move 640,360 #0", "up 1279,720 #0"}));
    // Moves without a press are no pointer input.
    mouse(SDL_MOUSEMOTION, 300, 300);
    EXPECT_EQ(pump(), Events{});
}

// The play keys: letters by the layout's meaning, Ctrl, repeats marked; Return is also typed.
TEST_F(WindowPlatform, PlayKeysComeWithTheirLetterCtrlAndRepeat) {
    keySym(SDLK_LEFT, KMOD_NONE, true);
    keySym(SDLK_SPACE);
    keySym(SDLK_g);
    keySym(SDLK_z, KMOD_LCTRL);
    keySym(SDLK_RETURN);
    // F1 leaves no entry at all, not even "key other".
    keySym(SDLK_F1);
    EXPECT_EQ(pump(), (Events{"key left (repeat)", "key space", "key g", "key ctrl+z", "enter",
                              "key enter"}));
}

TEST_F(WindowPlatform, ScaledWindowMapsBackToTheLogicalScreen) {
    // This size is 16:9, so there are no bars and the scale is 2: window (200, 1240) becomes (100,
    // 620) and, with y up, (100, 100).
    SDL_SetWindowSize(p->renderer()->window(), 2560, 1440);
    SDL_PumpEvents();
    pump();  // the resize events
    mouse(SDL_MOUSEBUTTONDOWN, 1280, 720);
    mouse(SDL_MOUSEBUTTONUP, 200, 1240);
    EXPECT_EQ(pump(), (Events{"down 640,360 #0", "up 100,100 #0"}));
}

TEST_F(WindowPlatform, TouchAndMouseShareOnePathWithoutDuplicates) {
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    mouse(SDL_MOUSEBUTTONDOWN, 800, 360, SDL_TOUCH_MOUSEID);  // the same touch as a mouse
    finger(SDL_FINGERDOWN, 78, 0.1f + 0.8f * 0.25f, 0.25f);   // a second finger
    mouse(SDL_MOUSEBUTTONDOWN, 160 + 10, 710);                // and the real mouse
    finger(SDL_FINGERMOTION, 77, 0.1f + 0.8f * 0.75f, 0.5f);
    finger(SDL_FINGERUP, 77, 0.1f + 0.8f * 0.75f, 0.5f);
    finger(SDL_FINGERMOTION, 99, 0.5f, 0.5f);  // never went down
    Events got = pump();
    // Seven events went in and two are dropped: the mouse copy of the first touch and the move of
    // finger 99. The assert also guards the indexing below.
    ASSERT_EQ(got.size(), 5u);
    EXPECT_EQ(got[0], "down 640,360 #0");
    EXPECT_EQ(got[1].substr(0, 9), "down 320,");  // 1280 * 0.25, 720 * 0.75
    EXPECT_EQ(got[1].substr(got[1].size() - 2), "#1");
    // The mouse has no id of its own: fingers hold 0 and 1, so it gets 2.
    EXPECT_EQ(got[2], "down 10,10 #2");
    EXPECT_EQ(got[3], "move 960,360 #0");
    EXPECT_EQ(got[4], "up 960,360 #0");
    // A freed id is handed out again.
    finger(SDL_FINGERDOWN, 80, 0.5f, 0.5f);
    // Finger 78 and the mouse are still down with ids 1 and 2, which leaves 0 as the lowest free
    // one.
    EXPECT_EQ(pump(), Events{"down 640,360 #0"});
}

TEST_F(WindowPlatform, BackKeysAndQuit) {
    key(SDL_SCANCODE_ESCAPE);
    key(SDL_SCANCODE_AC_BACK);
    key(SDL_SCANCODE_ESCAPE, true);  // auto-repeat
    key(SDL_SCANCODE_A);
    EXPECT_EQ(pump(), (Events{"back", "back"}));
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    key(SDL_SCANCODE_ESCAPE);  // still delivered in the same pump
    Recorder r;
    // A quit turns the result false but does not cut the pump short.
    EXPECT_FALSE(p->pumpEvents(r));
    EXPECT_EQ(r.events, Events{"back"});
}

TEST_F(WindowPlatform, TypedTextEditingKeysAndDroppedFiles) {
    SDL_Event t{};
    t.type = SDL_TEXTINPUT;
    t.text.windowID = windowId;
    SDL_strlcpy(t.text.text, "ગુ", sizeof t.text.text);
    SDL_PushEvent(&t);
    key(SDL_SCANCODE_BACKSPACE);
    key(SDL_SCANCODE_BACKSPACE, true);  // editing keys repeat while held
    key(SDL_SCANCODE_RETURN);
    key(SDL_SCANCODE_KP_ENTER);
    SDL_Event d{};
    d.type = SDL_DROPFILE;
    d.drop.file = SDL_strdup("/home/me/Pictures/a b.png");  // the platform frees it
    SDL_PushEvent(&d);
    EXPECT_EQ(pump(), (Events{"text ગુ", "backspace", "backspace", "enter", "enter",
                              "drop /home/me/Pictures/a b.png"}));

    // Text composition follows the focus of a text field.
    Input in;
    in.textInputWanted = true;
    // The wish for text input is acted on during a pump, so each change needs one before SDL's
    // state can be checked.
    p->pumpEvents(in);
    EXPECT_TRUE(SDL_IsTextInputActive());
    in.textInputWanted = false;
    p->pumpEvents(in);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

TEST_F(WindowPlatform, WindowFramesCanBeSavedAtTheLogicalSize) {
    SdlRenderer* r = p->renderer();
    EXPECT_FALSE(r->headless());
    DrawCommand d;
    d.xf = Affine::trs({100, 100, 0}, Quat::identity(), Vec3::one());
    d.size = {50, 50};
    d.color = Color::red();
    r->render({d}, Color::black());
    SDL_Surface* s = r->readFrame();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 1280);
    // World y 100 is row 720 - 100 = 620, with four bytes to a pixel; this is the middle of the
    // red square.
    const uint8_t* px = static_cast<const uint8_t*>(s->pixels) + 620 * s->pitch + 100 * 4;
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
    SDL_FreeSurface(s);
}

TEST(HeadlessPlatform, StartsOnDummyDriversWithSilentSound) {
    Audio::resetRecord();
    {
        PlatformOptions o;
        o.headless = true;
        SdlPlatform p(o);
        ASSERT_TRUE(p.ok());
        EXPECT_TRUE(p.renderer()->headless());
        EXPECT_STREQ(SDL_GetCurrentVideoDriver(), "dummy");
        EXPECT_FALSE(SDL_IsScreenSaverEnabled());
        ASSERT_NE(p.audio(), nullptr);
        EXPECT_EQ(&Audio::backend(), p.audio());
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        Recorder r;
        EXPECT_TRUE(p.pumpEvents(r));
        // A frame has to be drawn before a screenshot can be saved.
        p.renderer()->render({}, Color::black());
        std::string path =
            ::testing::TempDir() + "/rummy_headless_" + std::to_string(::getpid()) + ".png";
        EXPECT_TRUE(p.renderer()->saveScreenshot(path));
        SDL_Surface* back = IMG_Load(path.c_str());
        EXPECT_NE(back, nullptr);
        SDL_FreeSurface(back);
        std::remove(path.c_str());
    }
    // The platform was destroyed at the end of the block above, and the global backend must no
    // longer point to its audio.
    EXPECT_NE(dynamic_cast<NullAudioBackend*>(&Audio::backend()), nullptr);
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO));
}

TEST_F(WindowPlatform, MinimiseAndRestoreSendTheAppAwayAndBack) {
    Engine e;
    std::vector<bool> away;
    auto sub = e.applicationPause.subscribe([&](bool a) { away.push_back(a); });
    window(SDL_WINDOWEVENT_MINIMIZED);
    window(SDL_WINDOWEVENT_RESTORED);
    app(SDL_APP_WILLENTERBACKGROUND);
    app(SDL_APP_DIDENTERFOREGROUND);
    window(SDL_WINDOWEVENT_RESTORED);  // restored from maximised: it was in front already
    ASSERT_TRUE(p->pumpEvents(e.input()));
    e.step(1.f / 60);
    // All the changes arrive in one pump, yet each is reported in order, not just the final state.
    // The fifth event changes nothing and adds no entry.
    EXPECT_EQ(away, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(e.inBackground());
}
