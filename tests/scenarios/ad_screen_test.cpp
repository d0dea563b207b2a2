// The network's creatives on screen: a full-screen ad sends the game to the background (its
// frames stop stepping it, taps reach only the ad) and gives it back through the foreground path.
#include "app/ad_screen.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/routine.h"

using namespace eng;
using namespace rummy;
using platform::AdEvent;
using platform::AdFormat;
using platform::AdNetwork;

namespace {

// A piece of the game: counts its frames and the game seconds its routine has seen.
struct GamePart : Behaviour {
    // Two counters, because frames and game time could stop separately: updates follows the calls
    // to update(), ticks follows the waits of the routine.
    int updates = 0;
    int ticks = 0;
    void start() override { startRoutine(tick()); }
    void update() override { ++updates; }
    Routine tick() {
        for (;;) {
            co_await seconds(0.1f);
            ++ticks;
        }
    }
};

// A small game with one button, an ad network and the ad screen, built so that the ad is already
// up when the constructor returns. The subscriptions are declared last and so destroyed first,
// before the engine and the members their callbacks write to.
struct Shown {
    Engine engine;
    AdNetwork net;
    GamePart* game = nullptr;
    Button* gameButton = nullptr;
    int gameTaps = 0;
    std::vector<bool> pauses;
    Subscription pauseSub, tapSub;

    // The order matters: the timings are set before the ad is created, the pause listener is in
    // place before the ad shows, and the game gets three frames of its own first. With no load
    // time, pump(0) is enough to have the ad ready.
    explicit Shown(AdFormat format) {
        net.settings().defaults.loadSeconds = 0;
        net.settings().closeAfterSeconds = 1;
        net.settings().videoSeconds = 1;
        Node* g = engine.sceneRoot().addChild("Game");
        game = g->add<GamePart>();
        Node* b = engine.sceneRoot().addChild("Button");
        b->setLocalPosition({640, 360, 0});
        b->setSize({200, 100});
        b->add<Picture>();
        gameButton = b->add<Button>();
        tapSub = gameButton->onClick.subscribe([this] { ++gameTaps; });
        engine.persistentRoot().addChild("Advertising")->add<AdScreen>(net);
        pauseSub = engine.applicationPause.subscribe([this](bool away) { pauses.push_back(away); });
        const auto ad = net.create(format, "unit", [](AdEvent, const std::string&) {});
        net.load(ad);
        net.pump(0);
        step(3);
        net.show(ad);
        step(1);  // the ad takes the screen
    }
    // Network and engine advance by the same 0.1 seconds, the network first, so the engine's frame
    // already sees what the network has just changed.
    void step(int frames) {
        for (int i = 0; i < frames; ++i) {
            net.pump(0.1f);
            engine.step(0.1f);
        }
    }
    // A tap costs one frame, which also moves the ad's clock on by 0.1 seconds.
    void tapAt(Vec2 p) {
        engine.input().pointerDown(p);
        engine.input().pointerUp(p);
        step(1);
    }
};

TEST(AdScreen, AFullScreenAdStopsTheGameTakesEveryTapAndGivesTheGameBackOnClose) {
    Shown s(AdFormat::Interstitial);
    ASSERT_NE(s.engine.findPath("Advertising/FullScreen"), nullptr);
    s.step(1);
    EXPECT_EQ(s.pauses, std::vector<bool>{true});
    const int updates = s.game->updates, ticks = s.game->ticks;
    const double gameTime = Time::time();
    s.tapAt({640, 360});  // on the game's button, under the ad
    s.step(5);
    EXPECT_EQ(s.gameTaps, 0);
    EXPECT_EQ(s.game->updates, updates);
    EXPECT_EQ(s.game->ticks, ticks);
    EXPECT_EQ(Time::time(), gameTime);

    s.step(10);  // past the count-down
    Node* close = s.engine.findPath("Advertising/FullScreen/Close");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(close->activeInHierarchy());
    // Clear of the menu's exit button in the screen's top-right corner (60 across at 1226, 668):
    // a tap there when no advert came must not have been meant for the advert.
    const Vec3 at = close->position();
    EXPECT_GT(std::hypot(at.x - 1226, at.y - 668), 60 + 28);
    s.tapAt({close->position().x, close->position().y});
    s.step(2);
    EXPECT_EQ(s.engine.findPath("Advertising/FullScreen"), nullptr);
    EXPECT_EQ(s.engine.cover(), nullptr);
    EXPECT_EQ(s.pauses, (std::vector<bool>{true, false}));
    EXPECT_GT(s.game->updates, updates);
    EXPECT_GT(s.game->ticks, ticks);
    s.tapAt({640, 360});
    EXPECT_EQ(s.gameTaps, 1);
}

TEST(AdScreen, TheVideoShowsItsProgressAndCanBeLeftAtOnce) {
    Shown s(AdFormat::Rewarded);
    Node* fill = s.engine.findPath("Advertising/FullScreen/Creative/Progress/Fill");
    ASSERT_NE(fill, nullptr);
    const float early = fill->size().x;
    // Half of the 1-second video has run after these four frames, so the bar is still growing. The
    // tap and the frame below bring it to about 0.7 seconds, which means the ad closes because of
    // the tap and not because the video ended.
    s.step(4);
    EXPECT_GT(fill->size().x, early);
    Node* close = s.engine.findPath("Advertising/FullScreen/Close");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->activeInHierarchy());  // no count-down before leaving a video
    s.tapAt({close->position().x, close->position().y});
    s.step(1);
    EXPECT_EQ(s.net.fullScreen(), nullptr);
    EXPECT_EQ(s.engine.cover(), nullptr);
}

// Drawn over every scene, the banner steps aside for what covers the scene: the loading overlay
// between scenes and the score board's dim.
TEST(AdScreen, TheBannerStepsAsideUnderTheLoadingOverlayAndTheScoreBoard) {
    Engine engine;
    AdNetwork net;
    net.settings().defaults.loadSeconds = 0;
    Node* board = engine.sceneRoot().addChild("Game")->addChild("ScoreBoard");
    Node* overlay = engine.sceneRoot().addChild("SceneController")->addChild("LoadingScreen");
    board->setActive(false);
    overlay->setActive(false);
    engine.persistentRoot().addChild("Advertising")->add<AdScreen>(net);
    const auto banner =
        net.create(AdFormat::Banner, "unit", [](AdEvent, const std::string&) {});
    net.load(banner);
    net.pump(0);
    net.show(banner);
    const auto step = [&] {
        net.pump(0.1f);
        engine.step(0.1f);
    };
    step();
    step();
    const auto shown = [&] {
        const Node* b = engine.findPath("Advertising/Banner");
        return b && b->activeInHierarchy();
    };
    ASSERT_TRUE(shown());
    for (Node* cover : {board, overlay}) {
        cover->setActive(true);
        step();
        EXPECT_FALSE(shown()) << cover->name();
        cover->setActive(false);
        step();
        EXPECT_TRUE(shown()) << cover->name();
    }
}

}  // namespace
