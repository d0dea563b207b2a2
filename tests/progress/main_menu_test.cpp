// The real "MainMenu" scene in a headless engine: the chooser's stakes, the fixed tables, the
// play buttons, the exit by the back key, the settings panel, the rate-us link and the coin
// burst. Taps go through the engine's pointer input, as a finger's would.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../support/frame_time.h"
#include "../support/temp_dir.h"
#include "app/main_menu_scene.h"
#include "engine/audio.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "motion/coin_burst.h"
#include "motion/slide_panel.h"
#include "platform/ad_network.h"
#include "platform/store_page.h"
#include "progress/custome_table.h"
#include "progress/menu_behavior.h"
#include "progress/menu_ports.h"
#include "progress/settings.h"
#include "rules/stakes.h"
#include "rules/seats.h"
#include "services/admanager.h"
#include "services/internet_status.h"
#include "services/localization_manager.h"
#include "ui/choice_switch.h"
#include "services/sound_manager.h"
#include "services/toast.h"
#include "store/storage_handler.h"
#include "store/user_prefs.h"
#include "table/board_manager.h"
#include "ui/localized_text.h"
#include "ui/on_off_switch.h"

using namespace rummy;

namespace {
using testsupport::kDt;

// Builds the real menu on preferences each test sets beforehand. Ports and the toast template are
// replaced by lambdas that write into the fixture, which turns quitting, a font change or a
// message into something to compare. The stakes, seats and similar values are statics that outlive
// the engine, so they are put back around each test.
class MainMenuTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        // Supplies the profile the menu shows: the name given here and, as the first test checks,
        // 10000 coins.
        UserPrefs::WriteFirstLaunchValues("Tester");
        UserPrefs::Language = "English";  // chosen: no first-launch language panel
        // The reset has to come before the assignments, or it would wipe the replacements made
        // below.
        MenuPorts::reset();
        // Reads the member at the time of the call, so a test can go offline just by changing
        // online.
        MenuPorts::internetAvailable = [this] { return online; };
        MenuPorts::quit = [this] { ++quits; };
        MenuPorts::fontsChanged = [this] { ++fontChanges; };
        // Records the text and still builds the usual message node, so the toast's place in the
        // scene is exercised too.
        Toast::setTemplate([this](eng::Node& parent, const std::string& msg) {
            toasts.push_back(msg);
            return buildMessage(parent, msg);
        });
        CustomeTable::player = 2;
        Seats::noOfPlayer = 2;
    }
    void TearDown() override {
        // The engine goes first, so the scene is gone before the ports and statics it works with
        // are put back.
        engine_.reset();
        // The ports and the toast template hold lambdas that capture this fixture, so both must be
        // replaced before it is destroyed.
        MenuPorts::reset();
        Toast::useDefaultTemplate();
        CustomeTable::player = 2;
        Seats::noOfPlayer = 2;
        BoardManager::betPoints = 10;
        eng::Prefs::useInMemory();
    }

    void open() {
        // Assigning the new engine alone would build it while the old one is still alive. After
        // this call any node or component pointer taken from the earlier menu is dangling and has
        // to be looked up again.
        engine_.reset();
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("MainMenu", buildMainMenuScene);
        engine_->registerScene("Game", [](eng::Node& root) { root.addChild("Game"); });
        engine_->loadSceneNow("MainMenu");
        step(2);
    }

    eng::Engine& e() { return *engine_; }
    eng::Node* find(const std::string& path) { return e().findPath(path); }
    std::string textOf(const std::string& path) {
        eng::Node* n = find(path);
        auto* l = n ? n->get<eng::Label>() : nullptr;
        // A wrong path yields a text that names it, so the comparison fails with a useful message
        // instead of a null dereference.
        return l ? l->text() : "<missing " + path + ">";
    }
    eng::Button* button(const std::string& path) {
        eng::Node* n = find(path);
        return n ? n->get<eng::Button>() : nullptr;
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) e().step(kDt);
    }
    void run(float seconds) {
        // Rounding in the summed float can add a frame, so callers leave some margin around the
        // moments they test.
        for (float t = 0; t < seconds; t += kDt) e().step(kDt);
    }
    // Presses and releases at the node's position before a single step, so a tap is too short to
    // become a hold. A missing node ends this helper but not the calling test. Nothing here
    // refuses a hidden node, so the panel has to be open, and at rest if it slides, before one of
    // its controls is tapped.
    void tap(const std::string& path) {
        eng::Node* n = find(path);
        ASSERT_TRUE(n) << path;
        const eng::Vec3 p = n->position();
        e().input().pointerDown({p.x, p.y});
        e().input().pointerUp({p.x, p.y});
        step();
    }
    void backKey() {
        e().input().backKey();
        e().input().backKeyUp();
        step();
    }
    // The scene that is there once a load asked for has had time to happen (the loading
    // overlay shows for 1.5 s first).
    std::string sceneAfterLoad() {
        // The name at the call is the reference. An accepted play returns as soon as it changes; a
        // refused one waits out the full 2.5 s, which is longer than the 1.5 s overlay, and
        // returns the same name.
        const std::string before = e().sceneName();
        for (float t = 0; t < 2.5f && e().sceneName() == before; t += kDt) step();
        return e().sceneName();
    }
    bool popupShown() {
        // All four conditions have to hold: a popup that is active but transparent, or that lets
        // taps through, does not count as shown.
        auto* g = MenuBehavior::instance->TryMoreAppsPopUp;
        return g->node().activeInHierarchy() && g->alpha == 1 && g->blocksRaycasts &&
               g->interactable;
    }

    // Declared before the engine, so the directory is destroyed after it.
    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine_;
    bool online = true;
    int quits = 0;
    int fontChanges = 0;
    std::vector<std::string> toasts;
};

// A store found damaged is set aside and what still reads comes back; the menu then says so
// once, with where the old file is, until the player has seen it.
TEST_F(MainMenuTest, ADamagedStoreIsToldOfOnceWithWhereTheOldFileIs) {
    const std::string path = dir.file("prefs.sqlite");
    eng::Prefs::open(path);
    UserPrefs::WriteFirstLaunchValues("Asha");
    UserPrefs::Coins = 4321;
    UserPrefs::Language = "English";
    eng::Prefs::useInMemory();
    // The purse turned to text: damage.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "UPDATE prefs SET value = 'lots' WHERE key = 'coin'", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);

    eng::Prefs::setNumericKeys({Constants::coin});
    const std::string aside = eng::Prefs::open(path).setAside();
    ASSERT_FALSE(aside.empty());
    open();
    ASSERT_TRUE(find("MainMenu/StoreNotice") && find("MainMenu/StoreNotice")->activeInHierarchy());
    const std::string where = dir.path() + "/\n" + std::filesystem::path(aside).filename().string();
    EXPECT_NE(textOf("MainMenu/StoreNotice/Panel/Message").find(where), std::string::npos)
        << textOf("MainMenu/StoreNotice/Panel/Message");
    EXPECT_EQ(textOf("MainMenu/Top/Name"), "Asha");  // the profile came back, not a new Guest
    tap("MainMenu/StoreNotice/Panel/OK");
    EXPECT_FALSE(find("MainMenu/StoreNotice")->activeInHierarchy());
    EXPECT_EQ(eng::Prefs::global().getString(eng::Prefs::kSetAsideKey), "");

    eng::Prefs::open(path);  // the next start
    EXPECT_TRUE(eng::Prefs::global().setAside().empty());
    open();
    EXPECT_EQ(find("MainMenu/StoreNotice"), nullptr);
    eng::Prefs::setNumericKeys({});
}

TEST_F(MainMenuTest, StakesLoadFromTheirPreferencesWithTenForNeverChosen) {
    const struct {
        // Entries are for two, three and four players in that order, hence the p - 2 below. A
        // saved 0 stands for a stake never chosen and is shown as 10.
        int saved[3];
        const char* shown[3];
    } cases[] = {
        {{0, 0, 0}, {"10* pt", "10* pt", "10* pt"}},
        {{200, 0, 0}, {"200* pt", "10* pt", "10* pt"}},
        {{0, 35, 9040}, {"10* pt", "35* pt", "9040* pt"}},
    };
    for (const auto& c : cases) {
        UserPrefs::Points2Player = c.saved[0];
        UserPrefs::Points3Player = c.saved[1];
        UserPrefs::Points4Player = c.saved[2];
        // The menu takes its stakes from the preferences when it is built, so they are written
        // before it is opened.
        open();
        for (int p = 2; p <= 4; ++p)
            EXPECT_EQ(textOf("MainMenu/Chooser/Row" + std::to_string(p) + "/Stake/Value"),
                      c.shown[p - 2]);
    }
    // The profile along the top.
    EXPECT_EQ(textOf("MainMenu/Top/Name"), "Tester");
    EXPECT_EQ(textOf("MainMenu/Top/Purse/Coins"), "10000");
}

TEST_F(MainMenuTest, StakeControlsStepShowAndSaveEachStakeOnItsOwn) {
    UserPrefs::Coins = 1'000'000;
    UserPrefs::Points3Player = 99;
    open();
    tap("MainMenu/Chooser/Row3/Plus");  // 99 + 50 × 1
    tap("MainMenu/Chooser/Row3/Plus");  // 149 + 50 × 2
    EXPECT_EQ(textOf("MainMenu/Chooser/Row3/Stake/Value"), "249* pt");
    EXPECT_EQ(UserPrefs::Points3Player.get(), 249);
    tap("MainMenu/Chooser/Row3/Minus");  // 249 - 50 × 2
    tap("MainMenu/Chooser/Row3/Minus");  // 149 - 50 × 2
    EXPECT_EQ(CustomeTable::threePlayerPoints, 49);
    EXPECT_EQ(UserPrefs::Points3Player.get(), 49);
    // The other stakes are untouched, and nothing is saved for them.
    tap("MainMenu/Chooser/Row2/Minus");
    EXPECT_EQ(textOf("MainMenu/Chooser/Row2/Stake/Value"), "10* pt");
    EXPECT_EQ(UserPrefs::Points4Player.get(), 0);
    // A new menu shows what was saved.
    open();
    EXPECT_EQ(textOf("MainMenu/Chooser/Row3/Stake/Value"), "49* pt");
}

// Held, + climbs from 10 through every step size of the rules to what the purse covers 80
// times over, and − comes all the way back: no stake on the way makes the buttons cycle.
TEST_F(MainMenuTest, HoldingPlusReachesThePursesLimitAndMinusComesBackToTen) {
    constexpr int kLimit = 100'000;
    UserPrefs::Coins = std::int64_t{kLimit} * 80;
    open();
    for (int row = 2; row <= 4; ++row) {
        SCOPED_TRACE(row);
        auto stake = [row] { return CustomeTable::stakeFor(row); };
        auto hold = [&](const char* name, int goal) {
            const eng::Vec3 p = find("MainMenu/Chooser/Row" + std::to_string(row) + "/" + name)
                                    ->position();
            std::vector<int> seen{stake()};
            e().input().pointerDown({p.x, p.y});
            for (int frame = 0; frame < 60 * 120 && stake() != goal; ++frame) {
                step();
                if (stake() != seen.back()) seen.push_back(stake());
            }
            e().input().pointerUp({p.x, p.y});
            step(2);
            return seen;
        };
        const std::vector<int> up = hold("Plus", kLimit);
        ASSERT_EQ(stake(), kLimit) << "stopped rising at " << up.back();
        // Every step size was climbed through, each press upwards.
        std::set<int> steps;
        for (size_t i = 0; i + 1 < up.size(); ++i) {
            EXPECT_LT(up[i], up[i + 1]);
            steps.insert(StakeRules::step(up[i]));
        }
        EXPECT_EQ(steps, (std::set<int>{1, 2, 4, 20, 40, 200}));
        const int saved[] = {UserPrefs::Points2Player.get(), UserPrefs::Points3Player.get(),
                             UserPrefs::Points4Player.get()};
        EXPECT_EQ(saved[row - 2], kLimit);
        const std::vector<int> down = hold("Minus", 10);
        ASSERT_EQ(stake(), 10) << "stopped falling at " << down.back();
        for (size_t i = 0; i + 1 < down.size(); ++i) EXPECT_GT(down[i], down[i + 1]);
    }
}

TEST_F(MainMenuTest, AHeldStakeButtonRepeatsAndItsReleaseAddsNoStep) {
    UserPrefs::Coins = 1'000'000;
    UserPrefs::Points2Player = 100;
    open();
    const eng::Vec3 p = find("MainMenu/Chooser/Row2/Plus")->position();
    e().input().pointerDown({p.x, p.y});
    run(0.4f);  // not yet a hold
    EXPECT_EQ(CustomeTable::twoPlayerPoints, 100);
    run(0.6f);
    const int held = CustomeTable::twoPlayerPoints;
    EXPECT_GE(held, 100 + 5 * 100);  // a press every 0.08 s once held, 50 steps of 2 each
    e().input().pointerUp({p.x, p.y});
    step(2);
    EXPECT_EQ(CustomeTable::twoPlayerPoints, held);
    EXPECT_EQ(UserPrefs::Points2Player.get(), held);
    // A tap after it is one press again.
    tap("MainMenu/Chooser/Row2/Plus");
    EXPECT_EQ(CustomeTable::twoPlayerPoints, StakeRules::change(held, 50, 1'000'000));
}

TEST_F(MainMenuTest, PlayButtonsCheckThePurseEightyTimesOver) {
    const struct {
        int row;
        int stake;
        long long coins;
        bool plays;
    } cases[] = {
        {2, 100, 8000, true}, {2, 100, 7999, false}, {4, 250, 20000, true}, {3, 50, 3999, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " players at " + std::to_string(c.stake));
        const IntProperty* pref[] = {&UserPrefs::Points2Player, &UserPrefs::Points3Player,
                                     &UserPrefs::Points4Player};
        *pref[c.row - 2] = c.stake;
        UserPrefs::Coins = c.coins;
        BoardManager::betPoints = 10;
        Seats::noOfPlayer = 2;
        open();
        tap("MainMenu/Chooser/Row" + std::to_string(c.row) + "/Play");
        EXPECT_EQ(sceneAfterLoad(), c.plays ? "Game" : "MainMenu");
        if (c.plays) {
            EXPECT_EQ(BoardManager::betPoints, c.stake);
            EXPECT_EQ(Seats::noOfPlayer, c.row);
        } else {
            EXPECT_TRUE(find("MainMenu/Notice")->activeSelf());
            tap("MainMenu/Notice/Panel/Close");
            EXPECT_FALSE(find("MainMenu/Notice")->activeSelf());
        }
    }
}

TEST_F(MainMenuTest, AFixedTableOneCoinShortIsRefusedAndOnlyLogs) {
    UserPrefs::Coins = 69999;
    open();
    eng::Button* royal = button("MainMenu/Tables/List/Royal/Play");
    ASSERT_TRUE(royal);
    EXPECT_FALSE(royal->interactable);
    // One coin short of Royal's minimum closes that table alone; Gold has a lower one and stays
    // open.
    EXPECT_TRUE(button("MainMenu/Tables/List/Gold/Play")->interactable);
    EXPECT_EQ(textOf("MainMenu/Tables/List/Royal/Points"), "Points : 500");
    EXPECT_EQ(textOf("MainMenu/Tables/List/Royal/MinChips"), "Min Chips : 70000");
    {
        // The capture covers just this tap, so messages from building the menu are not counted.
        eng::Log::Capture log;
        // The button is not interactable, yet the tap still has to reach the code that logs the
        // refusal.
        tap("MainMenu/Tables/List/Royal/Play");
        EXPECT_EQ(log.count("You Dont Have Enough Money To Play On This Table"), 1);
    }
    EXPECT_EQ(sceneAfterLoad(), "MainMenu");
    // A refused table must leave the stake as it was, since the next game would otherwise start
    // with Royal's 500.
    EXPECT_EQ(BoardManager::betPoints, 10);

    // With the coin found, the table seats the players last chosen with the toggles.
    UserPrefs::Coins = 70000;
    open();
    tap("MainMenu/Tables/Seats/Seats4");
    // One toggle sets both statics: the menu's own choice and the number of seats the game will
    // use.
    EXPECT_EQ(Seats::noOfPlayer, 4);
    EXPECT_EQ(CustomeTable::player, 4);
    EXPECT_TRUE(find("MainMenu/Tables/Seats/Seats4/On")->activeSelf());
    EXPECT_FALSE(find("MainMenu/Tables/Seats/Seats2/On")->activeSelf());
    tap("MainMenu/Tables/List/Royal/Play");
    EXPECT_EQ(sceneAfterLoad(), "Game");
    EXPECT_EQ(BoardManager::betPoints, 500);
    EXPECT_EQ(Seats::noOfPlayer, 4);
}

// The fixed tables' play buttons follow the purse while the menu shows (a prize, a reward
// video, a look bought), and their captions are in the chosen language.
TEST_F(MainMenuTest, FixedTablesFollowThePurseAndTheLanguage) {
    UserPrefs::Coins = 69999;
    open();
    eng::Button* royal = button("MainMenu/Tables/List/Royal/Play");
    ASSERT_TRUE(royal);
    EXPECT_FALSE(royal->interactable);
    UserPrefs::Coins = 70000;
    step();
    EXPECT_TRUE(royal->interactable);
    UserPrefs::Coins = 69999;
    step();
    EXPECT_FALSE(royal->interactable);

    UserPrefs::Language = "Hindi";
    open();
    EXPECT_EQ(textOf("MainMenu/Tables/List/Royal/Points"), "पॉइंट वैल्यू : 500");
    EXPECT_EQ(textOf("MainMenu/Tables/List/Royal/MinChips"), "न्यूनतम चिप्स : 70000");
    UserPrefs::Language = "Gujarati";
    open();
    EXPECT_EQ(textOf("MainMenu/Tables/List/Royal/Points"), "પોઇન્ટ વેલ્યુ : 500");
    EXPECT_EQ(textOf("MainMenu/Tables/List/Royal/MinChips"), "ન્યૂનતમ ચિપ્સ : 70000");
}

// The toasts speak the player's language (the back key's and the missing video's), and so do
// the settings' switches.
TEST_F(MainMenuTest, ToastsAreInThePlayersLanguage) {
    const struct {
        const char *language, *exit, *noVideo, *on, *off, *expert;
    } cases[] = {
        {"English", MenuBehavior::kExitToast, Admanager::kNoVideo, "ON", "OFF", "Expert"},
        {"Hindi", "बाहर जाने के लिए 3 सेकंड में फिर से दबाएँ", "रिवॉर्ड वीडियो अभी उपलब्ध नहीं है", "चालू",
         "बंद", "माहिर"},
        {"Gujarati", "બહાર નીકળવા માટે 3 સેકન્ડમાં ફરી દબાવો", "રિવોર્ડ વીડિયો હમણાં ઉપલબ્ધ નથી", "ચાલુ",
         "બંધ", "નિષ્ણાત"},
    };
    const bool adsWere = Admanager::Instance->Adsenabled;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UserPrefs::Language = c.language;
        open();
        toasts.clear();
        backKey();
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts.back(), c.exit);
        run(3.5f);  // the back key's count starts again
        Admanager::Instance->Adsenabled = true;
        tap("MainMenu/Top/Avatar");
        tap("MainMenu/Profile/Panel/Video");  // no video has loaded here
        ASSERT_FALSE(toasts.empty());
        EXPECT_EQ(toasts.back(), c.noVideo);
        // The settings' switches say on and off in the same language.
        EXPECT_EQ(textOf("MainMenu/SettingsPanel/Panel/Sound/State"), c.on);
        EXPECT_EQ(textOf("MainMenu/SettingsPanel/Panel/StrongOpponents/Expert/Caption"), c.expert);
    }
    Admanager::Instance->Adsenabled = adsWere;
}

// The opponents' level is a three-way switch over the "OpponentLevel" setting: a tap on a
// segment stores its level, and the menu made again lights the stored one.
TEST_F(MainMenuTest, TheOpponentsLevelIsChosenFromThree) {
    open();
    tap("MainMenu/Top/Settings");
    step(30);
    const std::string row = "MainMenu/SettingsPanel/Panel/StrongOpponents/";
    for (const auto& [segment, level] : {std::pair{"Expert", 2}, {"Strong", 1}, {"Expert", 2}}) {
        tap(row + segment);
        EXPECT_EQ(eng::Prefs::global().getInt(PrefKeys::OpponentLevel), level) << segment;
    }
    e().loadSceneNow("MainMenu");
    step(2);
    const auto* sw = find("MainMenu/SettingsPanel/Panel/StrongOpponents")->get<ui::ChoiceSwitch>();
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->value(), 2);
    tap("MainMenu/Top/Settings");
    step(30);
    tap(row + "Standard");
    EXPECT_EQ(eng::Prefs::global().getInt(PrefKeys::OpponentLevel), 0);
}

// With a panel open the back key closes it, as its close button would, and counts nothing
// toward leaving; with the menu bare it counts again.
// The calendar's clock runs in every scene: a day spent at the table brings the next prize
// as a day in the menu does, and the menu's button is lit when the player comes back.
TEST_F(MainMenuTest, TheCalendarsClockRunsWhileTheTableIsPlayed) {
    open();
    tap("MainMenu/Top/Calendar");
    tap("MainMenu/Calendar/Panel/Claim");
    ASSERT_TRUE(find("MainMenu/Calendar/Prize")->activeInHierarchy());
    tap("MainMenu/Calendar/Prize/Panel/OK");
    step(2);
    EXPECT_FALSE(find("MainMenu/Top/Calendar/Waiting")->activeSelf());
    e().loadSceneNow("Game");
    for (int hour = 0; hour < 24; ++hour) e().step(3600);  // unscaled frame time at the table
    step(10);
    e().loadSceneNow("MainMenu");
    step(2);
    EXPECT_TRUE(find("MainMenu/Top/Calendar/Waiting")->activeSelf());
}

// The menu's own connectivity probe is made only for a run without the advertising manager,
// whose probe answers the menu otherwise: a load of the menu sends no second probe.
TEST_F(MainMenuTest, TheMenuProbesOnItsOwnOnlyWithoutTheAdvertisingManager) {
    open();
    EXPECT_TRUE(find("MainMenu/Managers/InternetStatus"));
    platform::AdNetwork net;
    Admanager ads{&net};
    Admanager* before = Admanager::Instance;
    Admanager::Instance = &ads;
    open();
    EXPECT_FALSE(find("MainMenu/Managers/InternetStatus"));
    EXPECT_EQ(InternetStatus::instance, nullptr);
    engine_.reset();
    Admanager::Instance = before;
}

// With a panel open the back key closes it, as its close button would, and counts nothing
// toward leaving; with the menu bare it counts again.
TEST_F(MainMenuTest, TheBackKeyClosesTheOpenPanelFirst) {
    open();
    // The cases run on one menu without reopening it, so each also relies on the previous panel
    // having been closed by the back key.
    const struct {
        const char *opener, *panel;
    } cases[] = {
        {"MainMenu/Top/Shop", "MainMenu/Shop"},
        {"MainMenu/Top/Avatar", "MainMenu/Profile"},
        {"MainMenu/Top/Achievements", "MainMenu/Achievements"},
        {"MainMenu/Top/Quests", "MainMenu/Quests"},
        {"MainMenu/Top/Settings", "MainMenu/SettingsPanel/Overlay"},
        {"MainMenu/FortuneWheel/WheelButton", "MainMenu/FortuneWheel/WheelWindow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.panel);
        tap(c.opener);
        // Gives an opening animation time to finish; the same wait follows the back key, since a
        // panel may stay active while it closes.
        run(1);
        ASSERT_TRUE(find(c.panel)->activeInHierarchy());
        toasts.clear();
        backKey();
        run(1);
        EXPECT_FALSE(find(c.panel)->activeInHierarchy());
        EXPECT_TRUE(toasts.empty());
        // The press was used up by the panel: there is no toast and no count, so a single further
        // press cannot leave the app.
        EXPECT_EQ(MenuBehavior::instance->exitCount, 0u);
    }
    backKey();
    EXPECT_EQ(MenuBehavior::instance->exitCount, 1u);
    EXPECT_EQ(toasts.size(), 1u);
}

TEST_F(MainMenuTest, TheBackKeyTwiceWithinThreeSecondsExits) {
    const struct {
        float gap;
        bool online, cached;
        bool quits, popup;
    } cases[] = {
        {2.9f, true, false, true, false},   // online, no catalogue cached: the app quits
        {3.1f, true, false, false, false},  // too slow: two toasts, no exit
        {1.0f, false, false, false, true},  // offline: the exit popup, the app stays
        {1.0f, true, true, false, true},    // a catalogue is cached: the popup that lists it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        online = c.online;
        quits = 0;
        toasts.clear();
        // All cases share one data directory, so a catalogue saved by an earlier case has to be
        // removed before this one starts.
        std::filesystem::remove(StorageUtilities::StorageHandler::FilePath("App_Data"));
        // A list holding just the number 1 is enough here: the expected popup depends on something
        // being saved, not on real entries.
        if (c.cached) StorageUtilities::StorageHandler().SaveData(std::vector<int>{1}, "App_Data");
        open();
        EXPECT_FALSE(popupShown());
        backKey();
        EXPECT_EQ(MenuBehavior::instance->exitCount, 1u);
        // With gaps of 2.9 s and 3.1 s the second press falls just inside and just outside the
        // three seconds.
        run(c.gap);
        backKey();
        step();
        EXPECT_EQ(quits, c.quits ? 1 : 0);
        EXPECT_EQ(popupShown(), c.popup);
        // Both presses show the toast, even the second one that quits or opens the popup.
        EXPECT_EQ(toasts, std::vector<std::string>(2, MenuBehavior::kExitToast));
        // After 3.1 s the count has already gone back to 0, so the second press counts as a new
        // first one and leaves 1. Within the window the second press acts and clears the count.
        EXPECT_EQ(MenuBehavior::instance->exitCount, c.gap > 3 ? 1u : 0u);
        // The reset that was pending cannot undo a later first press.
        run(3.5f);
        EXPECT_EQ(MenuBehavior::instance->exitCount, 0u);
    }
}

TEST_F(MainMenuTest, TheExitButtonAndTheExitPopup) {
    // Offline, the exit button leads to the popup instead of quitting, which the buttons tested
    // here need.
    online = false;
    open();
    tap("MainMenu/Top/Exit");
    EXPECT_TRUE(popupShown());
    tap("MainMenu/ExitPopup/Panel/Stay");
    EXPECT_FALSE(popupShown());
    // Staying hides the popup without calling the quit port; the popup's own exit button is what
    // calls it.
    EXPECT_EQ(quits, 0);
    tap("MainMenu/Top/Exit");
    tap("MainMenu/ExitPopup/Panel/Exit");
    EXPECT_EQ(quits, 1);
}

TEST_F(MainMenuTest, TheSoundSwitchIsSavedAndShownAtTheNextStart) {
    open();
    auto* sw = find("MainMenu/SettingsPanel/Panel/Sound")->get<ui::OnOffSwitch>();
    EXPECT_TRUE(sw->isOn());
    EXPECT_TRUE(SoundManager::soundStatus);
    tap("MainMenu/Top/Settings");
    // The panel slides in, and a tap uses the node's current position, so the switch has to be in
    // place first.
    run(0.5f);
    tap("MainMenu/SettingsPanel/Panel/Sound");
    EXPECT_EQ(UserPrefs::Sound.get(), 0);
    EXPECT_FALSE(SoundManager::soundStatus);
    open();
    // The choice was saved by the tap, so a new menu shows it without anything else having been
    // called.
    EXPECT_FALSE(find("MainMenu/SettingsPanel/Panel/Sound")->get<ui::OnOffSwitch>()->isOn());
    // Any value but 0 is written back as on.
    UserPrefs::Sound = 7;
    open();
    // Opening the menu normalises the stored value as well as the switch: 7 becomes 1.
    EXPECT_EQ(UserPrefs::Sound.get(), 1);
    EXPECT_TRUE(find("MainMenu/SettingsPanel/Panel/Sound")->get<ui::OnOffSwitch>()->isOn());
}

TEST_F(MainMenuTest, LanguageButtonsStoreTheChoiceAndReloadTheMenu) {
    // Values 1, 2 and 3 select the three languages; those outside that range, here 0 and 9, fall
    // back to English.
    const struct {
        int value;
        const char* language;
    } cases[] = {{0, "English"}, {1, "English"}, {2, "Hindi"}, {3, "Gujarati"}, {9, "English"}};
    open();
    for (const auto& c : cases) {
        Settings::instance->setFonts(c.value);
        EXPECT_EQ(UserPrefs::Language.get(), c.language) << c.value;
    }
    // Through the panel: the current language's button is the one that cannot be pressed.
    UserPrefs::Language = "";
    open();
    for (const char* b : {"English", "Hindi", "Gujarati"})
        EXPECT_TRUE(button(std::string("MainMenu/SettingsPanel/Panel/") + b)->interactable);
    // The direct calls above may have used the port too, so the count starts again before the tap
    // that is measured.
    fontChanges = 0;
    tap("MainMenu/Top/Settings");
    run(0.5f);
    // The labels on screen change before the scene controller hears of it.
    std::vector<std::string> order;
    eng::Subscription labels =
        LocalizationManager::OnChangeFonts.subscribe([&] { order.push_back("labels"); });
    // The fixture's lambda is kept and called from the new one, so fontChanges goes on counting
    // while the order is recorded.
    const auto scene = MenuPorts::fontsChanged;
    MenuPorts::fontsChanged = [&] {
        order.push_back("scene");
        scene();
    };
    tap("MainMenu/SettingsPanel/Panel/Hindi");
    EXPECT_EQ(UserPrefs::Language.get(), "Hindi");
    EXPECT_EQ(fontChanges, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"labels", "scene"}));
    // The reload is not immediate, so the button states are read only after the new menu has been
    // built.
    step(2);  // the menu is built again
    EXPECT_FALSE(button("MainMenu/SettingsPanel/Panel/Hindi")->interactable);
    EXPECT_TRUE(button("MainMenu/SettingsPanel/Panel/English")->interactable);
    EXPECT_EQ(textOf("MainMenu/Chooser/Title"), "अभी खेलें");
}

TEST_F(MainMenuTest, TheSettingsPanelSlidesInAndOut) {
    open();
    auto* slide = find("MainMenu/SettingsPanel/Panel")->get<SlidePanel>();
    // The resting place out of view is remembered, because closing has to bring the panel back to
    // exactly this x.
    const float out = find("MainMenu/SettingsPanel/Panel")->localPosition().x;
    EXPECT_GT(out, 1280);  // out of view
    {
        eng::Log::Capture log;
        tap("MainMenu/Top/Settings");
        EXPECT_EQ(log.count("setting panel open"), 1);
    }
    run(0.5f);
    EXPECT_FLOAT_EQ(find("MainMenu/SettingsPanel/Panel")->localPosition().x, slide->inPos.x);
    EXPECT_TRUE(find("MainMenu/SettingsPanel/Overlay")->activeSelf());
    tap("MainMenu/SettingsPanel/Panel/Close");
    run(0.5f);
    EXPECT_FLOAT_EQ(find("MainMenu/SettingsPanel/Panel")->localPosition().x, out);
    // The overlay has to go with the panel, or it would stay over the menu.
    EXPECT_FALSE(find("MainMenu/SettingsPanel/Overlay")->activeSelf());
}

TEST_F(MainMenuTest, RateUsOpensTheStorePageAndRemembersIt) {
    open();
    tap("MainMenu/Top/Rate");
    EXPECT_EQ(UserPrefs::RateUs.get(), 1);
    // This fixture does not replace the openUrl port, so the address is read back from the
    // platform layer.
    EXPECT_EQ(platform::lastOpenedAddress(),
              "https://play.google.com/store/apps/details?id=" + platform::appPackageId());
}

TEST_F(MainMenuTest, TheCoinBurstSpraysForTwoSecondsThenHides) {
    open();
    CoinBurst* burst = MenuBehavior::instance->CoinExplosion;
    EXPECT_FALSE(burst->node().activeSelf());
    MenuBehavior::instance->ShowCoinExplosion();
    step();
    EXPECT_TRUE(burst->node().activeSelf());
    // The burst is dense from its first frame, not built up gradually.
    EXPECT_GT(burst->airborne(), 20);
    // Together with the frame already run this is about 1.92 s, just inside the two seconds; the
    // next 0.2 s go past the end.
    run(1.9f);
    EXPECT_TRUE(burst->isPlaying());
    run(0.2f);
    // Playing refers to the spray alone. Coins already thrown may still be falling, so the node is
    // hidden only after they land.
    EXPECT_FALSE(burst->isPlaying());
    run(1.5f);  // the last coins land
    EXPECT_FALSE(burst->node().activeSelf());
    EXPECT_EQ(burst->airborne(), 0);
}

// Every keyed text of the menu, shown or hidden, reads its table row in the chosen language and
// in that language's script alone: no Devanagari letter in Gujarati, none of Gujarati in Hindi,
// neither in English. The shop's button is named, as it once looked Devanagari in Gujarati.
TEST_F(MainMenuTest, EveryMenuTextIsItsRowInTheChosenLanguageAndScript) {
    auto letters = [](const std::string& t, char32_t from, char32_t to) {
        int n = 0;
        for (size_t i = 0; i < t.size();) {
            const unsigned char c = t[i];
            const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
            char32_t cp = len == 1 ? c : c & (0xFF >> (len + 1));
            for (int k = 1; k < len && i + k < t.size(); ++k) cp = cp << 6 | (t[i + k] & 0x3F);
            n += cp >= from && cp <= to;
            i += len;
        }
        return n;
    };
    const struct {
        const char* language;
        const char* shop;
    } cases[] = {{"English", "SHOP"}, {"Hindi", "दुकान"}, {"Gujarati", "દુકાન"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        UserPrefs::Language = c.language;
        open();
        EXPECT_EQ(textOf("MainMenu/Top/Shop/Text"), c.shop);
        int keyed = 0;
        find("MainMenu")->forEachDescendant([&](eng::Node& n) {
            std::string key;
            if (auto* k = n.get<LocalizedText>()) key = k->key;
            if (auto* k = n.get<LocalizedTextEdited>()) key = k->key;
            auto* label = n.get<eng::Label>();
            if (key.empty() || !label) return;
            ++keyed;
            const std::string& t = label->text();
            EXPECT_EQ(t, LocalizationManager::Text(key)) << key;
            const std::string lang = c.language;
            if (lang != "Hindi") EXPECT_EQ(letters(t, 0x0900, 0x097F), 0) << key << ": " << t;
            if (lang != "Gujarati") EXPECT_EQ(letters(t, 0x0A80, 0x0AFF), 0) << key << ": " << t;
        });
        EXPECT_GT(keyed, 60);
    }
}

TEST_F(MainMenuTest, EveryControlClicks) {
    online = false;  // the exit button only shows its popup
    open();
    int clicks = 0;
    for (const char* path :
         {"MainMenu/Chooser/Row2/Plus", "MainMenu/Chooser/Row4/Minus",
          "MainMenu/Tables/Seats/Seats3", "MainMenu/Top/Rate", "MainMenu/Top/Exit",
          "MainMenu/ExitPopup/Panel/Stay", "MainMenu/Top/Settings"}) {
        eng::Audio::resetRecord();
        tap(path);
        EXPECT_EQ(eng::Audio::playCount(), 1) << path;
        EXPECT_EQ(eng::Audio::lastPlayed(), SoundManager::instance->soundFiles[int(Sound::Ding)])
            << path << ": an animated button's click";
        clicks += eng::Audio::playCount();
    }
    EXPECT_EQ(clicks, 7);
}

}  // namespace
