// The renderer draws again only what changed since the last frame; these walks through the
// real scenes draw every frame twice, that way and whole, and compare the two pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "../support/scratch.h"
#include "app/prepared_deal.h"
#include "app/scenes.h"
#include "engine/engine.h"
#include "engine/image_worker.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "engine/script.h"
#include "engine/sdl/renderer.h"
#include "engine/wall_clock.h"
#include "progress/menu_ports.h"
#include "rules/notation.h"
#include "rules/seats.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"

using namespace rummy;

namespace {

// Hands each frame to both renderers and counts the frames whose pictures differ.
class Twin : public eng::RenderBackend {
  public:
    // Two independent headless renderers, so neither picture can affect the other. Only whole is
    // told to redraw everything each frame, which makes its surface the reference that partial is
    // checked against.
    Twin() : partial(eng::SdlRenderer::createHeadless()), whole(eng::SdlRenderer::createHeadless()) {
        whole->setDrawWhole(true);
    }
    void render(const eng::DrawList& list, eng::Color clear) override {
        partial->render(list, clear);
        whole->render(list, clear);
        ++frames;
        // The frame's full pixel count; a frame is partial when the first renderer redrew fewer
        // pixels than this.
        const long all = static_cast<long>(eng::SdlRenderer::kWidth) * eng::SdlRenderer::kHeight;
        if (partial->stats().redrawnPixels < all) ++partialFrames;
        // The short circuit leaves differing alone when the pictures match, and the post-increment
        // is 0 only at the first mismatch. If frames 12 and 15 differ, differing ends at 2 and
        // firstDifference stays 12, counted from 1 because frames has already gone up.
        if (!same() && differing++ == 0) firstDifference = frames;
    }
    bool saveScreenshot(const std::string& path) override { return whole->saveScreenshot(path); }
    // whole needs no such call, as it repaints every frame anyway.
    void invalidate() override { partial->invalidate(); }

    // Compares row by row, since a surface's pitch can exceed its visible width and the padding
    // bytes may differ. It relies on four bytes a pixel and on both surfaces having the same size,
    // as only a's width and height are used.
    bool same() const {
        SDL_Surface* a = partial->surface();
        SDL_Surface* b = whole->surface();
        for (int y = 0; y < a->h; ++y)
            if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch,
                            static_cast<const char*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
                return false;
        return true;
    }

    std::unique_ptr<eng::SdlRenderer> partial, whole;
    // firstDifference stays 0 while no frame has differed.
    int frames = 0, partialFrames = 0, differing = 0, firstDifference = 0;
};

std::string movesScript() {
    std::ifstream in(std::string(RUMMY_TEST_DIR) + "/scripts/game_moves.txt");
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Walk {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    const char* scene;
    std::string script;
};

class PartialRedraw : public ::testing::TestWithParam<Walk> {};

TEST_P(PartialRedraw, DrawsTheSamePicturesAsWholeFrames) {
    const Walk& walk = GetParam();
    // Data folder, preferences, random seed, clock and connection are process-wide, so they are
    // fixed before the engine exists to make a walk repeat the same way.
    eng::Paths::setDataDir(testsupport::scratchDir().string() + "/data");
    eng::Prefs::useInMemory();
    eng::Log::setEnabled(false);
    eng::Random::seed(11);
    eng::WallClock::start(*eng::LocalDateTime::parse("2026-12-24 10:00:00+05:30"));
    MenuPorts::internetAvailable = [] { return false; };
    UserPrefs::WriteFirstLaunchValues("Guest");
    eng::Prefs::global().setString("language", "English");
    // Game walks start from a prepared two-player deck built around this hand of 15 cards, instead
    // of a random deal.
    if (std::string(walk.scene) == "Game") {
        Seats::noOfPlayer = 2;
        std::vector<CardValue> cards;
        for (const char* c : {"2C", "3C", "4C", "7C", "7D", "7H", "5H", "8S", "9S", "10S", "JS",
                              "QS", "KS", "AS", "6D"})
            cards.push_back(*parseCard(c));
        std::string error;
        BoardManager::preparedDeck = std::move(*dealWithHand(cards, 2, error));
    }
    // Declared outside the engine's block: the engine is handed a plain pointer to it, so it must
    // outlive the engine, and its counters are read afterwards.
    Twin twin;
    {
        eng::Engine engine;
        engine.setRenderBackend(&twin);
        registerScenes(engine);
        engine.loadSceneNow(walk.scene);
        eng::ScriptRunner script;
        script.setHooks(
            {[](const std::string& key) { return eng::Prefs::global().getAsText(key); },
             [](const std::string& key, const std::string& value) -> std::string {
                 // An empty string reports success; otherwise the text says what was expected.
                 return eng::Prefs::global().setFromText(key, value, PrefKeyType(key))
                            ? ""
                            : "a value of its type";
             },
             [](const std::string&) { return true; }, [](bool) {}});
        ASSERT_TRUE(script.parse(walk.script, walk.name)) << script.error();
        // Each call advances the game by a fixed 1/60 s, so 60 calls make one game second however
        // slow the machine is.
        const auto status = script.runToEnd(engine, [&] {
            eng::ImageWorker::waitForAll(5);  // as a headless run does
            engine.step(1.f / 60);
        });
        // Reaching the end and quitting both count as a completed walk.
        EXPECT_TRUE(status == eng::ScriptRunner::Status::Done ||
                    status == eng::ScriptRunner::Status::Quit)
            << script.error();
    }
    MenuPorts::reset();
    EXPECT_EQ(twin.differing, 0) << "first at frame " << twin.firstDifference << " of "
                                 << twin.frames;
    // The walk did draw only parts of the screen most of the time.
    EXPECT_GT(twin.partialFrames, twin.frames / 2) << twin.frames;
}

INSTANTIATE_TEST_SUITE_P(
    Screens, PartialRedraw,
    ::testing::Values(
        Walk{"menu_panels", "MainMenu",
             "wait 2\ntap MainMenu/Top/Avatar\nwait-until MainMenu/Profile/Panel shown 2\nwait 1\n"
             "tap MainMenu/Profile/Panel/Statistics\nwait-until MainMenu/Stats shown 2\nwait 1\n"
             "key back\nwait 1\nkey back\nwait 1\ntap MainMenu/Top/Calendar\nwait 1.5\nkey back\nwait 1\n"
             "tap MainMenu/Top/Shop\nwait-until MainMenu/Shop/Panel/Row0/Item2 shown 5\n"
             "wait 1.5\n"},
        Walk{"wheel", "MainMenu",
             "set-pref isSpinAvailable 1\nwait 2\ntap MainMenu/FortuneWheel/WheelButton\n"
             "wait-until MainMenu/FortuneWheel/WheelWindow/Panel/Spin shown 2\nwait 1\n"
             "tap MainMenu/FortuneWheel/WheelWindow/Panel/Spin\nwait 7\n"},
        Walk{"table_moves", "Game", movesScript() + "wait 3\n"},
        Walk{"quit_panel", "Game",
             "wait-until Game/Buttons/DrawStock shown 20\nwait 1\ntap Game/Settings/Button\n"
             "wait 0.4\ntap Game/Settings/Panel/Leave\nwait-until Game/Settings/Exit shown 2\n"
             "wait 1\n"}),
    [](const ::testing::TestParamInfo<Walk>& info) { return std::string(info.param.name); });

}  // namespace
