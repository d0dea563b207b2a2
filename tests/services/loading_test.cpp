// The loading screen: the bar's growth and its one hand-over, the wait before the main menu,
// and the splash advertisement only when advertising is on.
#include "services/loading.h"

#include <gtest/gtest.h>

#include "../support/frame_time.h"
#include "../support/scoped_env.h"
#include "engine/engine.h"
#include "engine/random.h"
#include "platform/web_settings.h"
#include "prefs_fixture.h"
#include "services/admanager.h"
#include "test_server.h"

using namespace eng;
using rummy::Admanager;
using rummy::Loading;
using rummy::LoadingBar;

namespace {
using testsupport::kDt;

// The frame update at which a bar that starts at `start` first passes the hand-over mark.
int handOverFrame(float start) {
    LoadingBar bar;
    bar.value = start;
    for (int frame = 1; frame < 1000; ++frame)
        if (bar.advance()) return frame;
    return -1;
}
}  // namespace

TEST(LoadingBar, PassesTheMarkAtTheFrameSinglePrecisionGivesAndHandsOverOnce) {
    EXPECT_EQ(handOverFrame(0.3f), 81);
    EXPECT_EQ(handOverFrame(0.1f), 121);
    LoadingBar bar;
    bar.value = 0.3f;
    int handOvers = 0;
    for (int i = 0; i < 400; ++i) handOvers += bar.advance();
    EXPECT_EQ(handOvers, 1);
    EXPECT_TRUE(bar.done);
    EXPECT_FLOAT_EQ(bar.value, 1.f);  // it stops at its maximum
}

TEST(LoadingBar, StartsSomewhereBetweenATenthAndThreeTenths) {
    float low = 1, high = 0;
    for (uint64_t seed = 0; seed < 200; ++seed) {
        Random::seed(seed);
        const float v = rummy::loadingStart();
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, LoadingBar::kLowestStart);
    EXPECT_LE(high, LoadingBar::kHighestStart);
    EXPECT_LT(low, 0.12f);  // the whole range is used
    EXPECT_GT(high, 0.28f);
}

std::string refusedProbe() {
    return "http://127.0.0.1:" + std::to_string(rummy::testing::TestServer::refusedPort()) + "/";
}

class LoadingScene : public ::testing::Test {
  protected:
    LoadingScene() {
        rummy::platform::WebSettings::reload();  // the probe goes nowhere off this machine
        e.registerScene("Loading", [this](Node& root) {
            Node* fill = root.addChild("Fill");
            fill->setSize({500, 10});
            loading = root.addChild("Bar")->add<Loading>(fill, 500.f);
        });
        e.registerScene("MainMenu", [](Node& root) { root.addChild("Menu"); });
        Admanager::Instance->calls.clear();
    }
    ~LoadingScene() override { Admanager::Instance->Adsenabled = false; }

    // Frames until the main menu is up; -1 if it never comes.
    int framesToMenu() {
        for (int i = 1; i < 2000; ++i) {
            e.step(kDt);
            if (e.sceneName() == "MainMenu") return i;
        }
        return -1;
    }
    struct Reload {
        ~Reload() { rummy::platform::WebSettings::reload(); }  // after the variable is back
    } reload;
    testsupport::ScopedEnv probe{"RUMMY_PROBE_HTTPS_URL", refusedProbe().c_str()};
    rummy::testing::FreshPrefs prefs;
    Engine e;
    Loading* loading = nullptr;
};

TEST_F(LoadingScene, HandsOverToTheMenuFiveSecondsAfterTheBarPassesTheMark) {
    Random::seed(5);
    e.loadSceneNow("Loading");
    e.step(kDt);  // its first frame: the random start, then the first growth
    const float start = loading->bar().value - LoadingBar::kStep;
    const int mark = handOverFrame(start);
    const int frames = framesToMenu();
    // The five seconds start in the frame the mark is passed; the load follows that frame.
    EXPECT_NEAR((frames + 1 - mark) * kDt, Loading::kHandOverSeconds, 2 * kDt);
    EXPECT_EQ(Admanager::Instance->calls, std::vector<std::string>{});  // advertising is off
}

TEST_F(LoadingScene, TheSplashAdvertisementIsAskedForWhenAdvertisingIsOn) {
    Admanager::Instance->Adsenabled = true;
    e.loadSceneNow("Loading");
    ASSERT_GT(framesToMenu(), 0);
    EXPECT_EQ(Admanager::Instance->calls, std::vector<std::string>{"ShowSplashInterstitial"});
}

TEST_F(LoadingScene, FrozenGameTimeHoldsTheHandOver) {
    e.loadSceneNow("Loading");
    for (int i = 0; i < 200; ++i) e.step(kDt);
    ASSERT_TRUE(loading->done());
    Time::setTimeScale(0);
    for (int i = 0; i < 600; ++i) e.step(kDt);
    EXPECT_EQ(e.sceneName(), "Loading");
    Time::setTimeScale(1);
    EXPECT_GT(framesToMenu(), 0);
}
