// The profile's statistics and recent games in the real main menu, headless: the figures shown
// from a folder of logs beside the store's totals, the pages of the recent games and a row whose
// log was damaged since, the dates, the empty screens of a first start, and both screens drawn
// by the game binary with logs from simulated games, a row opening its replay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../support/frame_time.h"
#include "../support/run_command.h"
#include "../support/temp_dir.h"
#include "app/game_log.h"
#include "app/main_menu_scene.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/wall_clock.h"
#include "progress/menu_ports.h"
#include "store/user_prefs.h"

using namespace rummy;
namespace fs = std::filesystem;

namespace {
using testsupport::kDt;

class StatsPanelsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        MenuPorts::reset();
        MenuPorts::internetAvailable = [] { return true; };
        UserPrefs::Language = "English";
    }
    void TearDown() override {
        engine_.reset();
        MenuPorts::reset();
        eng::Paths::setDataDir("");
        eng::Prefs::useInMemory();
        eng::WallClock::startFromSystem(true);
    }
    // Logs of games at a table of `seats` for `stake`, the player winning every `winEvery`th.
    void writeLogs(int count, int seats, int stake, int winEvery,
                   std::vector<std::int64_t> dates = {}) {
        for (int i = 0; i < count; ++i) {
            GameLog g;
            g.seed = static_cast<std::uint64_t>(i);
            g.players = seats;
            g.stake = stake;
            g.humanSeat = seats;
            const bool won = winEvery > 0 && i % winEvery == 0;
            g.declarer = won ? seats : 1;
            g.declareTurn = 12;
            g.points.assign(seats, 0);
            g.chips.assign(seats, 0);
            g.points[seats - 1] = won ? 0 : 20 + i;
            g.chips[seats - 1] = won ? 40L * stake : -(20L + i) * stake;
            g.date = dates.empty() ? 1798000000 + 600L * i : dates[i];
            g.purseBefore = 10000;
            g.purseAfter = 10000 + g.chips[seats - 1];
            ASSERT_FALSE(saveGameLog(gameLogDir(), g).empty());
        }
    }
    void open() {
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("MainMenu", buildMainMenuScene);
        engine_->loadSceneNow("MainMenu");
        step(2);
    }
    eng::Node* find(const std::string& path) { return engine_->findPath(path); }
    std::string textOf(const std::string& path) {
        eng::Node* n = find(path);
        auto* l = n ? n->get<eng::Label>() : nullptr;
        return l ? l->text() : "<missing " + path + ">";
    }
    bool shown(const std::string& path) {
        eng::Node* n = find(path);
        return n && n->activeInHierarchy();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kDt);
    }
    void tap(const std::string& path) {
        eng::Node* n = find(path);
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        const eng::Vec3 p = n->position();
        engine_->input().pointerDown({p.x, p.y});
        engine_->input().pointerUp({p.x, p.y});
        step();
    }
    int rows() {
        eng::Node* r = find("MainMenu/Recent/Panel/Body/Rows");
        return r ? static_cast<int>(r->childCount()) : 0;
    }

    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine_;
};

}  // namespace

TEST_F(StatsPanelsTest, OneLoggedGameIsToldOfInTheSingular) {
    writeLogs(1, 3, 10, 1);
    UserPrefs::GamesPlayed = 2;
    UserPrefs::GamesWon = 1;
    open();
    tap("MainMenu/Top/Avatar");
    tap("MainMenu/Profile/Panel/Statistics");
    ASSERT_TRUE(shown("MainMenu/Stats"));
    const std::string body = "MainMenu/Stats/Panel/Body/";
    EXPECT_EQ(textOf(body + "Tiles/Rate/Source"), "last game");
    const std::string note = textOf(body + "Note");
    EXPECT_NE(note.find("your last recorded game."), std::string::npos) << note;
    EXPECT_NE(note.find("One older game has no record."), std::string::npos) << note;
}

TEST_F(StatsPanelsTest, TheFiguresOfTheLogsBesideTheStoresTotals) {
    writeLogs(6, 2, 10, 2);  // 3 of 6 won
    writeLogs(4, 4, 50, 0);  // none won
    UserPrefs::GamesPlayed = 25;
    UserPrefs::GamesWon = 7;
    open();
    tap("MainMenu/Top/Avatar");
    tap("MainMenu/Profile/Panel/Statistics");
    ASSERT_TRUE(shown("MainMenu/Stats"));
    const std::string body = "MainMenu/Stats/Panel/Body/";
    struct Case {
        const char* path;
        const char* text;
    };
    for (const Case& c : {
             Case{"Tiles/Played/Value", "25"}, Case{"Tiles/Won/Value", "7"},
             Case{"Tiles/Rate/Value", "30%"},  // 3 of the 10 logged
             Case{"Tiles/Rate/Source", "last 10 games"}, Case{"BySeats/2/Played", "6"},
             Case{"BySeats/2/Rate", "50%"}, Case{"BySeats/3/Played", "0"},
             Case{"BySeats/3/Rate", "\u2014"}, Case{"BySeats/4/Won", "0"},
             Case{"ByStake/0/Caption", "Point value 10"},
             Case{"ByStake/1/Caption", "Point value 50"}, Case{"ByStake/1/Played", "4"},
             Case{"Charts/PurseLast", "Last game: 8,850"},  // the newest lost 23 × 50
         })
        EXPECT_EQ(textOf(body + c.path), c.text) << c.path;
    // Lost: 21, 23, 25 at 10 and 20..23 at 50 → (21+23+25+20+21+22+23) / 7.
    EXPECT_EQ(textOf(body + "Tiles/Lost/Value"), "22.1");
    EXPECT_NE(textOf(body + "Note").find("15 older games have no record"), std::string::npos);
    EXPECT_TRUE(find(body + "Charts/PurseChart/Line"));
    EXPECT_FALSE(find(body + "Charts/PurseChart/Empty"));
    EXPECT_EQ(textOf(body + "Charts/PointsChart/Bars/2/Count"), "7");  // all in 20-29

    // The store's games played only grow: opened again, the figures are read again.
    tap("MainMenu/Stats/Panel/Close");
    EXPECT_FALSE(shown("MainMenu/Stats"));
    UserPrefs::GamesPlayed = 26;
    tap("MainMenu/Profile/Panel/Statistics");
    step();
    EXPECT_EQ(textOf(body + "Tiles/Played/Value"), "26");
}

TEST_F(StatsPanelsTest, TheRecentGamesInPagesNewestFirstAndADamagedRowRefused) {
    writeLogs(10, 3, 20, 3);
    open();
    tap("MainMenu/Top/Avatar");
    tap("MainMenu/Profile/Panel/RecentGames");
    ASSERT_TRUE(shown("MainMenu/Recent"));
    const std::string body = "MainMenu/Recent/Panel/Body/";
    EXPECT_EQ(rows(), 8);
    EXPECT_EQ(textOf(body + "Pager/Page"), "1 / 2");
    // The newest is the tenth game (i = 9, won).
    EXPECT_EQ(textOf(body + "Rows/0/Table"), "3 players \u00b7 point value 20");
    EXPECT_EQ(textOf(body + "Rows/0/Result"), "Won +800");
    EXPECT_EQ(textOf(body + "Rows/1/Result"), "Lost \u2212560");
    EXPECT_FALSE(find(body + "Pager/Prev")->get<eng::Button>()->interactable);

    tap(body + "Pager/Next");
    step();
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(textOf(body + "Pager/Page"), "2 / 2");
    EXPECT_FALSE(find(body + "Pager/Next")->get<eng::Button>()->interactable);
    EXPECT_EQ(textOf(body + "Rows/1/Result"), "Won +800");  // the first game, the oldest

    // A log damaged since the list was read: its row says so and the menu stays.
    std::ofstream(gameLogDir() + "/game-000001.log", std::ios::trunc) << "rummy-game-log 1\n";
    eng::Log::Capture capture;
    tap(body + "Rows/1");
    step(3);
    EXPECT_EQ(capture.count("Replay refused: " + gameLogDir() + "/game-000001.log"), 1);
    EXPECT_TRUE(shown("MainMenu/Recent"));
}

// Dates in the local time: today and yesterday by name, this year's by day and month with the
// time, older ones with the year; a log that kept no date says so.
TEST_F(StatsPanelsTest, TheRecentGamesDates) {
    writeLogs(5, 2, 10, 0, {0, 1763440000, 1794544000, 1797913600, 1798000000});
    eng::WallClock::start(eng::LocalDateTime::fromUnix(1798005400, 330));  // 11:26 IST
    open();
    tap("MainMenu/Top/Avatar");
    tap("MainMenu/Profile/Panel/RecentGames");
    const std::string rows = "MainMenu/Recent/Panel/Body/Rows/";
    int i = 0;
    for (const char* date :
         {"Today, 09:56", "Yesterday, 09:56", "13 Nov, 09:56", "18 Nov 2025", "Earlier"})
        EXPECT_EQ(textOf(rows + std::to_string(i++) + "/Date"), date);
}

TEST_F(StatsPanelsTest, AFirstStartShowsEmptyScreensThatSaySo) {
    open();
    tap("MainMenu/Top/Avatar");
    tap("MainMenu/Profile/Panel/Statistics");
    const std::string stats = "MainMenu/Stats/Panel/Body/";
    EXPECT_EQ(textOf(stats + "Tiles/Played/Value"), "0");
    EXPECT_EQ(textOf(stats + "Tiles/Rate/Value"), "\u2014");
    EXPECT_EQ(textOf(stats + "Note"),
              "No recorded games yet. Play a game and your figures will appear here.");
    EXPECT_EQ(textOf(stats + "Charts/PurseChart/Empty"),
              "Play two games to see your coins over time");
    EXPECT_EQ(textOf(stats + "Charts/PointsChart/Empty"), "No lost games yet");
    EXPECT_FALSE(find(stats + "Net"));
    tap("MainMenu/Stats/Panel/Close");
    tap("MainMenu/Profile/Panel/RecentGames");
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(shown("MainMenu/Recent/Panel/Body/Empty"));
}

// The binary draws both screens, in English and in Gujarati, from the logs of simulated games,
// and a row of the recent games opens its game's replay on the table.
TEST(StatsPanelsRun, BothScreensDrawnFromSimulatedGames) {
    testsupport::TempDir dir;
    for (const char* language : {"English", "Gujarati"}) {
        const std::string data = dir.file(std::string(language) + "-data");
        ASSERT_EQ(testsupport::runTool("simulate --games 6 --players 3 --seed 3 --log-dir " + data +
                                       "/games")
                      .status,
                  0);
        const std::string shots = dir.file(language);
        std::ofstream(dir.file("script.txt"))
            << "wait-until MainMenu/Language shown 5\nwait 0.3\n"
            << "tap MainMenu/Language/Panel/" << language << "\n"
            << "wait-until SceneController/LoadingScreen hidden 5\n"
            << "wait-until MainMenu/Language hidden 5\nwait 0.3\n"
            << "tap MainMenu/Top/Avatar\nwait-until MainMenu/Profile shown 1\n"
            << "tap MainMenu/Profile/Panel/Statistics\nwait-until MainMenu/Stats shown 1\n"
            << "wait 0.2\nscreenshot " << shots << "_stats.png\n"
            << "tap MainMenu/Stats/Panel/Close\ntap MainMenu/Profile/Panel/RecentGames\n"
            << "wait-until MainMenu/Recent/Panel/Body/Rows/5 shown 1\n"
            << "wait 0.2\nscreenshot " << shots << "_recent.png\n"
            << "tap MainMenu/Recent/Panel/Body/Rows/0\nwait-until Game/Replay shown 10\n"
            << "wait 2\nscreenshot " << shots << "_replay.png\nquit\n";
        const auto r = testsupport::runCommand(std::string(RUMMY_BINARY_DIR) +
                                               "/rummy --headless --scene MainMenu --seed 5 "
                                               "--data-dir " +
                                               data + " --script " + dir.file("script.txt"));
        ASSERT_EQ(r.status, 0) << r.out;
        EXPECT_TRUE(fs::exists(shots + "_stats.png")) << language;
        EXPECT_TRUE(fs::exists(shots + "_recent.png")) << language;
        EXPECT_TRUE(fs::exists(shots + "_replay.png")) << language;
    }
}
