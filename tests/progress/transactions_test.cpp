// Every action that pays or takes coins or grants an item is one transaction of the store: at
// each of its writes the file still holds the state before it, so a kill anywhere leaves all of
// the action or none of it. The kill harness (scripts/kill-harness.py) kills the real program
// at its system calls; these look at the file from inside, at every write.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "../support/frame_time.h"
#include "../support/kill_points.h"
#include "../support/scoped_env.h"
#include "../support/temp_dir.h"
#include "app/game_log.h"
#include "app/main_menu_scene.h"
#include "app/simulation.h"
#include "table/board_manager.h"
#include "rules/variants.h"
#include "app/variant_table.h"
#include "engine/engine.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "platform/ad_network.h"
#include "platform/web_settings.h"
#include "progress/daily_rewards.h"
#include "progress/fortune_wheel.h"
#include "progress/goals.h"
#include "progress/magic_chest.h"
#include "progress/menu_ports.h"
#include "progress/themes.h"
#include "progress/themes_shop.h"
#include "progress/user_profile_manager.h"
#include "rules/wheel_rules.h"
#include "services/admanager.h"
#include "store/achievements.h"
#include "store/user_prefs.h"

using namespace rummy;
using testsupport::KillPoints;
using testsupport::StoreState;

namespace {
using testsupport::kDt;

// Each state a kill could leave is the one before the action or the one after it.
void expectAllOrNothing(const std::vector<StoreState>& states, const char* action) {
    ASSERT_GE(states.size(), 2u);
    const StoreState& before = states.front();
    const StoreState& after = states.back();
    EXPECT_NE(before, after) << action << " changed nothing";
    for (size_t i = 1; i + 1 < states.size(); ++i)
        EXPECT_TRUE(states[i] == before || states[i] == after)
            << action << ", a kill at write " << i << " leaves half of it:"
            << KillPoints::differences(before, states[i]);
}

std::string goal(int count, bool claimed) {
    return formatGoalRecord({count, claimed});
}

class Transactions : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Paths::setDataDir(dir.path());
        kill = std::make_unique<KillPoints>(dir.path(), dir.file("games"));
        UserPrefs::WriteFirstLaunchValues("Tester");
        UserPrefs::Language = "English";
        GoalPorts::payCoins = nullptr;
        MenuPorts::reset();
        MenuPorts::internetAvailable = [] { return false; };
    }
    void TearDown() override {
        engine_.reset();
        MenuPorts::reset();
        MagicChest::elapsedTime = 0;
        kill.reset();
        eng::Prefs::useInMemory();
    }
    void openMenu() {
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("MainMenu", buildMainMenuScene);
        engine_->loadSceneNow("MainMenu");
        step(2);
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kDt);
    }
    eng::Prefs& prefs() { return eng::Prefs::global(); }

    testsupport::TempDir dir;
    std::unique_ptr<KillPoints> kill;
    std::unique_ptr<eng::Engine> engine_;
};

TEST_F(Transactions, ACalendarClaimPaysItsPrizeWithItsGoalsTotalAndClaim) {
    for (const char* id : {"DailyReward", "Daily.DailyReward"}) prefs().setString(id, goal(0, false));
    std::vector<Reward> week;
    for (int d = 1; d <= 7; ++d) week.push_back({"prize.coins", 100 * d, "coins"});
    DailyRewards calendar{week};
    DailyRewardsInterface panel{calendar};
    IntegrationDailyRewards total{calendar};
    panel.OnEnable();
    total.OnEnable();
    calendar.Start();
    panel.StartPanel();
    ASSERT_EQ(calendar.availableReward, 1);
    const auto states = kill->during([&] { panel.OnClaimButton(); });
    expectAllOrNothing(states, "the claim");
    EXPECT_GE(kill->writes(), 5u);
    EXPECT_EQ(UserPrefs::Coins.get(), 10100);
    EXPECT_EQ(prefs().getInt(PrefKeys::LastReward), 1);
    EXPECT_EQ(prefs().getInt(PrefKeys::MY_REWARD_KEY), 100);
}

TEST_F(Transactions, APurchaseTakesTheCoinsAndGrantsTheItemTogetherOnBothPaths) {
    const shop::ThemeLists& lists = shop::themeLists();
    const int price = lists.CardFaces.at(3).price;
    ASSERT_GT(price, 0);
    expectAllOrNothing(kill->during([&] { shop::payForItem(lists, 3, ThemeItem::CardFace); }),
                       "payForItem");
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 - price);
    EXPECT_EQ(prefs().getString(PrefKeys::boughtCardFace), "3,");

    openMenu();
    auto* popup = engine_->sceneRoot().getInChildren<shop::BuyItemManager>(true);
    ASSERT_TRUE(popup);
    const int backPrice = lists.CardBack.at(2).price;
    shop::BuyItemManager::id = 2;
    shop::BuyItemManager::cost = backPrice;
    shop::BuyItemManager::themeItem = ThemeItem::CardBack;
    expectAllOrNothing(kill->during([&] { popup->BuyItem(); }), "the shop's popup");
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 - price - backPrice);
    EXPECT_EQ(prefs().getString(PrefKeys::boughtCardBack), "2,");
    EXPECT_EQ(UserPrefs::CardBack.get(), 2);
}

TEST_F(Transactions, AGoalClaimPaysOnce) {
    Achievement a;
    a.nameId = "won250";
    a.reward = 300;
    a.condition = 5;
    prefs().setString(a.nameId, goal(5, false));
    AchievemetItem row;
    row.achivemet = &a;
    row.setUpAchivement();
    ASSERT_TRUE(row.claimPressable());
    expectAllOrNothing(kill->during([&] { row.claimAchivement(); }), "the claim");
    EXPECT_EQ(UserPrefs::Coins.get(), 10300);
    EXPECT_EQ(prefs().getString(a.nameId), goal(5, true));
}

TEST_F(Transactions, TheChestPaysItsStageAndMovesOnTogether) {
    openMenu();
    MagicChest* chest = MagicChest::instance;
    ASSERT_TRUE(chest);
    MagicChest::elapsedTime = 60;
    chest->BegainTimer();
    step();
    ASSERT_TRUE(chest->canCollect);
    expectAllOrNothing(kill->during([&] { chest->OnCollectTreaure(); }), "the collection");
    EXPECT_EQ(UserPrefs::Coins.get(), 10050);
    EXPECT_EQ(prefs().getInt(PrefKeys::lastTimerCollect), 1);
}

// The spin is spent and its prize owed in one step; the prize is paid, and no longer owed, in
// another; a spin the app never finished is paid at the next start, once.
TEST_F(Transactions, AWheelSpinOwesItsPrizeUntilPaidEvenAcrossAStop) {
    prefs().setString("Spiner", goal(0, false));
    openMenu();
    FortuneWheelManager* wheel = FortuneWheelManager::instance;
    ASSERT_TRUE(wheel);
    wheel->AvailSpin();
    wheel->ShowWheel(true);
    wheel->OnClickSpinner();
    expectAllOrNothing(kill->during([&] { wheel->TurnWheel(); }), "the spin");
    const int prize =
        wheel->rewardAmout[WheelRules::prizeIndex(WheelRules::restAngle(wheel->finalAngle))];
    EXPECT_EQ(prefs().getInt(PrefKeys::isSpinAvailable), 0);
    EXPECT_EQ(prefs().getInt(PrefKeys::SpinPrize), prize);
    EXPECT_EQ(prefs().getString("Spiner"), goal(1, false));

    // Stopped here: the next start pays the drawn prize, and only once; the menu says so.
    const StoreState spun = kill->now();
    EXPECT_EQ(FortuneWheelManager::PayUnfinishedSpin(), prize);
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 + prize);
    EXPECT_EQ(FortuneWheelManager::PayUnfinishedSpin(), 0);
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 + prize);
    EXPECT_EQ(FortuneWheelManager::paidAtStart, prize);
    FortuneWheelManager::paidAtStart = 0;

    // Not stopped: the wheel pays as it rests, and nothing is owed any more.
    UserPrefs::Coins = 10000;
    prefs().setInt(PrefKeys::SpinPrize, prize);
    expectAllOrNothing(kill->during([&] { step(5 * 60); }), "the payment");
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 + prize);
    EXPECT_EQ(prefs().getInt(PrefKeys::SpinPrize), 0);
    EXPECT_EQ(FortuneWheelManager::PayUnfinishedSpin(), 0);
    (void)spun;
}

// The end of a game: the purse, the games played and won, the goals and the log's name commit
// together, with the log on the disk before the commit and shown after it.
TEST_F(Transactions, TheEndOfAGameCountsItWithItsLogAllOrNothing) {
    SimulationOptions o;
    o.players = 2;
    o.stake = 10;
    o.logDir = dir.file("games");
    // A first game writes what every game writes once; the second is the one looked at.
    const GameResult first = simulateGame(o, 3);
    ASSERT_TRUE(first.finished);
    o.purse = UserPrefs::Coins.get();
    const int played = UserPrefs::GamesPlayed.get();
    std::vector<StoreState> states;
    const GameResult second = [&] {
        GameResult r;
        states = kill->during([&] { r = simulateGame(o, 5); });
        return r;
    }();
    ASSERT_TRUE(second.finished);
    expectAllOrNothing(states, "the end of the game");
    EXPECT_EQ(UserPrefs::GamesPlayed.get(), played + 1);
    const std::string name = prefs().getString(PrefKeys::LastGameLog);
    EXPECT_EQ(name, "game-000002.log");
    EXPECT_TRUE(std::filesystem::exists(dir.file("games/" + name)));
    EXPECT_FALSE(std::filesystem::exists(dir.file("games/" + name + ".tmp")));
    EXPECT_EQ(states.back().count("file " + name), 1u);
}

// A pool or deals match's entry: the coins and the stored match it buys, together.
TEST_F(Transactions, AMatchEntryTakesItsCoinsWithTheStoredMatch) {
    const VariantRules* pool = findVariant("pool101");
    ASSERT_TRUE(pool);
    const auto states = kill->during([&] { ASSERT_TRUE(startVariantTable(*pool, 3)); });
    expectAllOrNothing(states, "the entry");
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 - pool->entry);
    EXPECT_EQ(prefs().getString(PrefKeys::VariantMatch), "match 1 pool101 1 3 0 0 0 0 0");
    BoardManager::variant = nullptr;
    BoardManager::match.reset();
}

// The last deal of a match the player leads whatever happens: its settlement pays the prize
// once, counts the goal and clears the stored match, in the transaction that counts the hand.
TEST_F(Transactions, TheLastHandOfAMatchPaysItsPrizeWithTheHandAllOrNothing) {
    SimulationOptions o;
    o.players = 2;
    o.logDir = dir.file("games");
    o.variant = findVariant("deals2");
    o.match = parseStanding("match 1 deals2 2 2 0 0 20 300");
    ASSERT_TRUE(o.variant && o.match);
    // A first hand writes what every game writes once; the match's last is the one looked at.
    SimulationOptions warm = o;
    warm.match = parseStanding("match 1 deals2 1 2 0 0 160 160");
    ASSERT_TRUE(simulateGame(warm, 3).finished);
    o.purse = UserPrefs::Coins.get();
    prefs().setString("DealsWinner", goal(0, false));
    prefs().setString(PrefKeys::VariantMatch, standingText(*o.match));
    const std::int64_t before = UserPrefs::Coins.get();
    std::vector<StoreState> states;
    GameResult r;
    states = kill->during([&] { r = simulateGame(o, 7); });
    ASSERT_TRUE(r.finished);
    ASSERT_TRUE(r.matchAfter && r.matchAfter->over);
    EXPECT_EQ(r.matchAfter->winner, 2);
    expectAllOrNothing(states, "the match's last hand");
    EXPECT_EQ(UserPrefs::Coins.get(), before + 2 * o.variant->entry);
    EXPECT_EQ(prefs().getString(PrefKeys::VariantMatch), "");
    EXPECT_EQ(prefs().getString("DealsWinner"), goal(1, false));
}

// A game stopped after its log was written aside: the log is shown at the next start when the
// store counted the game, and removed when it did not.
TEST_F(Transactions, ALogLeftAsideIsFinishedOrDroppedByWhatTheStoreCounted) {
    namespace fs = std::filesystem;
    const std::string logs = dir.file("games");
    fs::create_directories(logs);
    const auto put = [&](const std::string& name) {
        std::ofstream(logs + "/" + name) << "rummy-game-log 1\n";
    };
    put("game-000001.log");
    put("game-000002.log.tmp");
    finishStoppedGameLog(logs, "game-000002.log");
    EXPECT_TRUE(fs::exists(logs + "/game-000002.log"));
    EXPECT_FALSE(fs::exists(logs + "/game-000002.log.tmp"));
    put("game-000003.log.tmp");
    finishStoppedGameLog(logs, "game-000002.log");
    EXPECT_FALSE(fs::exists(logs + "/game-000003.log"));
    EXPECT_FALSE(fs::exists(logs + "/game-000003.log.tmp"));
    EXPECT_TRUE(fs::exists(logs + "/game-000002.log"));
    // An older store names no log: what was left aside goes.
    put("game-000003.log.tmp");
    finishStoppedGameLog(logs, "");
    EXPECT_FALSE(fs::exists(logs + "/game-000003.log.tmp"));
}

// The profile's video pays and clears the reward flag in one step: left raised, the wheel's
// frame check (waiting on a video of its own that closed unrewarded) took it for a spin too.
TEST_F(Transactions, OneRewardVideoPaysOnce) {
    prefs().setString("Spiner", goal(0, false));
    openMenu();
    testsupport::ScopedEnv probe("RUMMY_PROBE_HTTP_URL", "http://127.0.0.1:1/");
    platform::WebSettings::reload();
    platform::AdNetwork net;
    net.settings().defaults.loadSeconds = 0.1f;
    net.settings().videoSeconds = 1;
    Admanager ads(&net);
    ads.rewareded_id = {"r1"};
    ads.start();
    Admanager::Instance = &ads;
    auto pass = [&](float seconds) {
        for (int i = 0; i < int(seconds * 10 + 0.5f); ++i) {
            net.pump(0.1f);
            engine_->step(0.1f);
        }
    };
    pass(0.3f);
    FortuneWheelManager* wheel = FortuneWheelManager::instance;
    ASSERT_TRUE(wheel);
    wheel->Adstarted = true;  // the wheel's own video closed before its end
    UserProfileManager::instance->RewardWatchVideoAd();
    pass(0.9f);
    // The reward and the close told together, as the network tells them at a video's end.
    net.pump(0.2f);
    net.close();
    net.pump(0.1f);
    pass(0.3f);
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 + Constants::AD_REWARD);
    EXPECT_EQ(prefs().getInt(PrefKeys::isSpinAvailable), 0) << "the same video bought a spin";
    EXPECT_FALSE(ads.isrewarded);
    Admanager::Instance = &Admanager::dormantManager();
    platform::WebSettings::reload();
}

}  // namespace
