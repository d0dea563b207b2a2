// The back-key quit confirmation of scenes without their own: it freezes game time, No resumes
// exactly, Yes goes to the main menu.

#include "services/window_manager.h"

#include <gtest/gtest.h>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "prefs_fixture.h"

using namespace eng;
using rummy::WindowManager;

namespace {
using testsupport::kDt;

// Counts frames of game time passed and routine steps, so a freeze shows.
struct Clockwork : Behaviour {
    int waits = 0;
    void start() override { startRoutine(tick()); }
    Routine tick() {
        while (true) {
            co_await seconds(0.1f);
            ++waits;
        }
    }
};
}  // namespace

TEST(WindowManager, TheBackKeyFreezesTheSceneNoResumesExactlyYesGoesToTheMenu) {
    rummy::testing::FreshPrefs prefs;
    Engine e;
    WindowManager* wm = nullptr;
    Clockwork* clock = nullptr;
    e.registerScene("Dev", [&](Node& root) {
        clock = root.addChild("Clock")->add<Clockwork>();
        Node* canvas = root.addChild("QuitCanvas");
        auto* group = canvas->add<CanvasGroup>();
        wm = root.addChild("WindowManager")->add<WindowManager>();
        wm->QuitCanvas = group;
        wm->DoConfirmQuitNo();
    });
    e.registerScene("MainMenu", [](Node& root) { root.addChild("Menu"); });
    e.loadSceneNow("Dev");
    EXPECT_FALSE(wm->showing());
    for (int i = 0; i < 30; ++i) e.step(kDt);
    e.input().backKey();
    e.step(kDt);
    const int waits = clock->waits;
    const double gameTime = Time::time();
    EXPECT_TRUE(wm->showing());
    EXPECT_TRUE(wm->QuitCanvas->blocksRaycasts);
    EXPECT_EQ(Time::timeScale(), 0.f);
    for (int i = 0; i < 120; ++i) e.step(kDt);
    e.input().backKey();  // again while it shows: nothing changes
    e.step(kDt);
    EXPECT_TRUE(wm->showing());
    EXPECT_EQ(clock->waits, waits);
    EXPECT_NEAR(Time::time(), gameTime, 1e-9);

    wm->DoConfirmQuitNo();
    EXPECT_FALSE(wm->showing());
    EXPECT_FALSE(wm->QuitCanvas->blocksRaycasts);
    for (int i = 0; i < 12; ++i) e.step(kDt);
    EXPECT_EQ(clock->waits, waits + 2);  // it carries on from where it stood

    wm->DoQuit();
    wm->DoConfirmQuitYes();
    EXPECT_EQ(Time::timeScale(), 1.f);
    e.step(kDt);
    EXPECT_EQ(e.sceneName(), "MainMenu");
}
