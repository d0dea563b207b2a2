// A game played on the real table leaves its log; played back on the table it ends with the
// same chips and leaves the purse, the counters, the goals, the advertising and the logs as they
// were; a log that cannot be read changes nothing at all.
#include "app/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/temp_dir.h"
#include "app/autopilot.h"
#include "app/game_log.h"
#include "app/game_scene.h"
#include "app/replay_pilot.h"
#include "app/simulation.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "engine/random.h"
#include "platform/ad_network.h"
#include "progress/game_settings.h"
#include "rules/seats.h"
#include "services/admanager.h"
#include "store/achievements.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "table/card.h"
#include "table/score_board.h"
#include "table/user.h"

namespace {
namespace fs = std::filesystem;
using namespace rummy;

std::vector<fs::path> logsIn(const std::string& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The table in an engine of its own with an advertising manager that notes every call, the data
// folder in a fresh temporary folder and the preferences in memory.
class ReplayOnTheTable : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Paths::setDataDir(dir.path());
        eng::Prefs::useInMemory();
        eng::Log::setEnabled(false);
        eng::Prefs::global().setInt(PrefKeys::isFirstGameLaunch, 1);
        UserPrefs::Coins = 10000;
        // The goals a game advances, as the menu writes them on a first start.
        for (const char* id : {"welcome", "won250"})
            eng::Prefs::global().setString(id, formatGoalRecord({0, false}));
        ads.useBuiltInUnits();
        ads.Adsenabled = true;
        Admanager::Instance = &ads;
        AchievementInterface::onAchievementsChanged = [this] { ++goalChanges; };
        AchievementInterface::onQuestsChanged = [this] { ++goalChanges; };
        engine.registerScene("Game", buildGameScene);
        engine.registerScene("Away", [](eng::Node&) {});
    }
    void TearDown() override {
        engine.loadSceneNow("Away");
        Admanager::Instance = &Admanager::dormantManager();
        AchievementInterface::onAchievementsChanged = nullptr;
        AchievementInterface::onQuestsChanged = nullptr;
        Autopilot::enabled = false;
        Seats::noOfPlayer = 2;
        BoardManager::betPoints = 10;
        eng::Paths::setDataDir("");
        eng::Log::setEnabled(true);
    }
    // A game as the player plays it, the autopilot in the seat, to its end; its one log.
    std::optional<GameLog> playLogged(int players, int stake, std::uint64_t seed) {
        Seats::noOfPlayer = players;
        BoardManager::betPoints = stake;
        Autopilot::enabled = true;
        eng::Random::seed(seed);
        engine.loadSceneNow("Game");
        if (!playToTheEnd()) return std::nullopt;
        const auto logs = logsIn(gameLogDir());
        std::string error;
        auto log = logs.size() == 1 ? readGameLogFile(logs[0].string(), error) : std::nullopt;
        EXPECT_TRUE(log) << logs.size() << " logs; " << error;
        return log;
    }
    bool playToTheEnd() {
        for (int i = 0; i < 40000; ++i) {
            engine.step(0.25f);
            if (BoardManager::instance && BoardManager::instance->gameOver()) return true;
        }
        return false;
    }

    testsupport::TempDir dir;
    platform::AdNetwork network;
    Admanager ads{&network};
    int goalChanges = 0;
    eng::Engine engine;
};

TEST_F(ReplayOnTheTable, EndsWithTheSameChipsAndPaysCountsAdvancesShowsAndWritesNothing) {
    // A game as the player plays it: paid and counted.
    const auto log = playLogged(3, 20, 12);
    ASSERT_TRUE(log);
    const auto logs = logsIn(gameLogDir());
    EXPECT_FALSE(log->streams.empty());
    EXPECT_FALSE(log->human.empty());
    EXPECT_EQ(log->purseBefore, 10000);
    EXPECT_EQ(log->purseAfter, UserPrefs::Coins.get());
    // The instruments see a game: the purse, the counter, a goal, the banner and the board's ad.
    EXPECT_NE(UserPrefs::Coins.get(), 10000);
    EXPECT_EQ(UserPrefs::GamesPlayed.get(), 1);
    EXPECT_GT(goalChanges, 0);
    EXPECT_FALSE(ads.calls.empty());

    const std::int64_t coins = UserPrefs::Coins;
    const int played = UserPrefs::GamesPlayed, won = UserPrefs::GamesWon;
    const std::string welcome = eng::Prefs::global().getString("welcome");
    EXPECT_NE(welcome, formatGoalRecord({0, false}));
    const int goals = goalChanges;
    engine.loadSceneNow("Away");  // the game's table goes, with its banner
    ads.calls.clear();
    // Another table chosen since: the replay sets its own and puts these back.
    Seats::noOfPlayer = 4;
    BoardManager::betPoints = 50;
    eng::Random::seed(99);
    const std::vector<std::uint64_t> streams = eng::Random::states();

    // As the profile's recent games open it.
    ASSERT_TRUE(openReplay(logs[0].string()));
    for (int i = 0; i < 100 && !(BoardManager::instance && BoardManager::instance->playback); ++i)
        engine.step(0.25f);
    ASSERT_TRUE(BoardManager::instance && BoardManager::instance->playback);
    EXPECT_EQ(Seats::noOfPlayer, 3);
    EXPECT_EQ(BoardManager::betPoints, 20);
    engine.step(0.25f);
    // The purse on the table is the one the game had then.
    EXPECT_EQ(engine.findPath("Game/HUD/Purse/Coins")->get<eng::Label>()->text(),
              BoardManager::GetStringFromCoin(log->purseBefore));
    ASSERT_TRUE(playToTheEnd());
    EXPECT_EQ(ScoreBoard::instance->chips, log->chips);
    const auto* pilot = engine.sceneRoot().getInChildren<ReplayPilot>(true);
    ASSERT_TRUE(pilot);
    EXPECT_EQ(pilot->parted(), "");
    EXPECT_EQ(ScoreBoard::instance->purseAfter(), log->purseAfter);
    EXPECT_TRUE(engine.findPath("Game/Replay/Again")->activeInHierarchy());
    EXPECT_FALSE(ScoreBoard::instance->nextRound->activeSelf());

    EXPECT_EQ(UserPrefs::Coins.get(), coins);
    EXPECT_EQ(UserPrefs::GamesPlayed.get(), played);
    EXPECT_EQ(UserPrefs::GamesWon.get(), won);
    EXPECT_EQ(eng::Prefs::global().getString("welcome"), welcome);
    EXPECT_EQ(goalChanges, goals);
    EXPECT_EQ(ads.calls, std::vector<std::string>{});
    EXPECT_EQ(logsIn(gameLogDir()), logs);

    // Watching again plays the same game once more; leaving then puts back what was chosen.
    auto* again = engine.findPath("Game/Replay/Again")->get<eng::Button>();
    ASSERT_TRUE(again);
    again->click();
    engine.step(0.25f);
    ASSERT_TRUE(BoardManager::instance && BoardManager::instance->playback);
    EXPECT_EQ(BoardManager::instance->turnsPlayed(), 0);
    EXPECT_EQ(Seats::noOfPlayer, 3);
    ASSERT_TRUE(playToTheEnd());
    EXPECT_EQ(ScoreBoard::instance->chips, log->chips);

    engine.loadSceneNow("Away");
    EXPECT_EQ(Seats::noOfPlayer, 4);
    EXPECT_EQ(BoardManager::betPoints, 50);
    EXPECT_EQ(eng::Random::states(), streams);
    EXPECT_EQ(eng::Random::currentSeed(), 99u);
}

// A simulated game's log (its seed, no streams) plays back on the table to the same chips, and
// the replay does not take itself for one that parted from its log.
TEST_F(ReplayOnTheTable, ASimulatedGamePlaysBackWithoutParting) {
    SimulationOptions o;
    o.players = 2;
    o.stake = 10;
    const GameResult r = simulateGame(o, 21);
    ASSERT_TRUE(r.finished);
    ASSERT_TRUE(r.log.streams.empty());
    eng::Prefs::useInMemory();
    UserPrefs::Coins = 10000;
    eng::Log::setEnabled(true);
    eng::Log::Capture lines;
    setPlayback(r.log, false);
    engine.loadSceneNow("Game");
    ASSERT_TRUE(playToTheEnd());
    EXPECT_EQ(ScoreBoard::instance->chips, r.log.chips);
    EXPECT_EQ(lines.count("Replay differs"), 0);
    EXPECT_EQ(lines.count("Replay parted"), 0);
}

// The watcher's taps move nothing on the table, and leaving through the quit confirmation costs
// nothing and shows no advertisement, where leaving a game mid-way would cost its points.
TEST_F(ReplayOnTheTable, TheTableTakesNoTapsAndLeavingCostsNothing) {
    const auto log = playLogged(2, 10, 3);
    ASSERT_TRUE(log);
    const std::int64_t coins = UserPrefs::Coins;
    engine.loadSceneNow("Away");
    ads.calls.clear();

    setPlayback(*log, false);
    engine.loadSceneNow("Game");
    // An opponent's turn after the player's first.
    const auto opponentsTurn = [] {
        const BoardManager* b = BoardManager::instance;
        const User* u = User::instance;
        return b && u && b->turnsPlayed() >= 1 && b->currentTurn != u->playerID && !u->busy() &&
               u->cardsObj.size() == 13;
    };
    for (int i = 0; i < 4000 && !opponentsTurn(); ++i) engine.step(1.f / 60);
    ASSERT_TRUE(opponentsTurn());
    Card* card = User::instance->cardsObj.front();
    const eng::Vec3 at = card->node().find("tap")->position();
    engine.input().pointerDown({at.x, at.y});
    engine.input().pointerUp({at.x, at.y});
    engine.step(1.f / 60);
    EXPECT_TRUE(User::instance->selectedCards.empty());

    ASSERT_TRUE(GameSettings::instance);
    GameSettings::instance->ShowExit();
    EXPECT_EQ(GameSettings::instance->pendingCost(), 0);
    EXPECT_GT(User::instance->points, 0);
    GameSettings::instance->DoConfirmQuitYes();
    engine.step(1.f / 60);
    EXPECT_EQ(UserPrefs::Coins.get(), coins);
    EXPECT_EQ(ads.calls, std::vector<std::string>{});
}

// A log that cannot be written is one line of the developer's log; the game ends and counts as
// any other.
TEST_F(ReplayOnTheTable, AGameWhoseLogCannotBeWrittenStillEnds) {
    std::ofstream(dir.file("games")) << "a file where the folder would be";
    eng::Log::setEnabled(true);
    eng::Log::Capture log;
    Autopilot::enabled = true;
    eng::Random::seed(5);
    engine.loadSceneNow("Game");
    ASSERT_TRUE(playToTheEnd());
    EXPECT_EQ(UserPrefs::GamesPlayed.get(), 1);
    EXPECT_EQ(log.count("Game log not written"), 1);
}

TEST_F(ReplayOnTheTable, ALogThatCannotBeReadChangesNothing) {
    const std::string bad = dir.file("bad.log");
    for (const std::string text : {std::string("rummy-game-log 1\nseed 1 players 9\n"),
                                   std::string("\x89PNG\r\n"), std::string()}) {
        std::ofstream(bad, std::ios::binary | std::ios::trunc) << text;
        engine.loadSceneNow("Away");
        EXPECT_FALSE(openReplay(bad));
        EXPECT_FALSE(openReplay(dir.file("missing.log")));
        // Nothing waits for the next table: an ordinary game follows.
        engine.loadSceneNow("Game");
        EXPECT_FALSE(BoardManager::instance->playback);
        EXPECT_EQ(UserPrefs::Coins.get(), 10000);
    }
}

}  // namespace
