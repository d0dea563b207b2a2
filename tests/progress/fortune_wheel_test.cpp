// The prize wheel and the chest in the real "MainMenu" scene of a headless engine: the spin
// spent as it starts, the prize paid once in the frame the turn ends, the won-coins counter,
// the chest paying its stage once.
#include "progress/fortune_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "../support/frame_time.h"
#include "../support/temp_dir.h"
#include "app/main_menu_scene.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "progress/magic_chest.h"
#include "progress/menu_ports.h"
#include "rules/wheel_rules.h"
#include "store/user_prefs.h"

using namespace rummy;

namespace {
using testsupport::kDt;

class WheelInMenu : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        UserPrefs::WriteFirstLaunchValues("Tester");
        UserPrefs::Language = "English";
        MenuPorts::reset();
        MenuPorts::internetAvailable = [] { return false; };
        engine_ = std::make_unique<eng::Engine>();
        engine_->registerScene("MainMenu", buildMainMenuScene);
        engine_->loadSceneNow("MainMenu");
        step(2);
        wheel = FortuneWheelManager::instance;
        ASSERT_TRUE(wheel);
    }
    void TearDown() override {
        engine_.reset();
        MenuPorts::reset();
        MagicChest::elapsedTime = 0;
        eng::Prefs::useInMemory();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine_->step(kDt);
    }
    std::string wonText() const { return wheel->RewardedCoinText->text(); }

    testsupport::TempDir dir;
    std::unique_ptr<eng::Engine> engine_;
    FortuneWheelManager* wheel = nullptr;
};

TEST_F(WheelInMenu, AFreshInstallOffersOnlyTheVideo) {
    EXPECT_FALSE(wheel->spinnButton->activeSelf());
    EXPECT_TRUE(wheel->watchVideo->activeSelf());
    EXPECT_FALSE(FortuneWheelManager::isSpinAvailable);
    // Every sector label shows its prize.
    eng::Node* labels = wheel->Circle->children()[0].get();
    for (int i = 0; i < WheelRules::kSectors; ++i)
        EXPECT_EQ(labels->children()[i]->getInChildren<eng::Label>()->text(),
                  std::to_string(wheel->rewardAmout[i]));
}

TEST_F(WheelInMenu, ASpinIsSpentAtOnceAndPaysOnceInTheFrameItStops) {
    wheel->AvailSpin();
    EXPECT_EQ(eng::Prefs::global().getInt("isSpinAvailable"), 1);
    EXPECT_TRUE(wheel->spinnButton->activeSelf());
    wheel->ShowWheel(true);
    wheel->OnClickSpinner();
    const std::int64_t before = UserPrefs::Coins;
    wheel->TurnWheel();
    // Quitting now would lose the spin: it is already written away, and nothing is paid.
    EXPECT_EQ(eng::Prefs::global().getInt("isSpinAvailable"), 0);
    EXPECT_FALSE(wheel->spinnButton->activeSelf());
    EXPECT_TRUE(wheel->watchVideo->activeSelf());
    const float final = wheel->finalAngle;
    const int prize = wheel->rewardAmout[WheelRules::prizeIndex(WheelRules::restAngle(final))];
    int framesPaid = 0, frame = 0, paidAt = -1;
    for (; frame < 6 * 60; ++frame) {
        const std::int64_t c = UserPrefs::Coins;
        step();
        if (UserPrefs::Coins != c) {
            ++framesPaid;
            paidAt = frame;
        }
    }
    EXPECT_EQ(framesPaid, 1);
    // The first frame whose accumulated time passes 4 s: frame 240 (0-based) at 1/60 s.
    EXPECT_NEAR(paidAt, 240, 1);
    EXPECT_EQ(UserPrefs::Coins, before + prize);
    EXPECT_FLOAT_EQ(wheel->startAngle, WheelRules::restAngle(final));
    EXPECT_GT(wheel->startAngle, -360.f);
    EXPECT_LE(wheel->startAngle, 0.f);
    EXPECT_EQ(wonText(), std::to_string(prize));
}

TEST_F(WheelInMenu, TheCounterEndsOnEverythingWonSinceThePanelWasMade) {
    wheel->ShowWheel(true);
    wheel->OnClickSpinner();
    const std::int64_t before = UserPrefs::Coins;
    wheel->RewardCoins(100);
    step(40);
    EXPECT_EQ(wonText(), "100");
    wheel->RewardCoins(50);
    step(10);
    // Half-way the counter is between the totals.
    EXPECT_GT(std::stoi(wonText()), 100);
    EXPECT_LT(std::stoi(wonText()), 150);
    step(40);
    EXPECT_EQ(wonText(), "150");
    EXPECT_EQ(UserPrefs::Coins, before + 150);
}

TEST_F(WheelInMenu, TheChestPaysItsStageOnceAndMovesOn) {
    MagicChest* chest = MagicChest::instance;
    ASSERT_TRUE(chest);
    EXPECT_EQ(chest->TimerButon->find("text")->get<eng::Label>()->text(), "00:59");
    EXPECT_FALSE(chest->canCollect);
    chest->OnCollectTreaure();  // not full yet: nothing
    const std::int64_t before = UserPrefs::Coins;
    EXPECT_EQ(UserPrefs::Coins, before);
    // Full once the stage's seconds are counted (as a visit to the menu finds it).
    MagicChest::elapsedTime = 60;
    chest->BegainTimer();
    step();
    EXPECT_TRUE(chest->canCollect);
    EXPECT_TRUE(chest->collectButton->activeSelf());
    chest->OnCollectTreaure();
    chest->OnCollectTreaure();  // a second press before the window closes
    EXPECT_EQ(UserPrefs::Coins, before + 50);
    EXPECT_EQ(eng::Prefs::global().getInt("lastTimerCollect"), 1);
    EXPECT_EQ(chest->TimerButon->find("text")->get<eng::Label>()->text(), "01:59");
    // At the last stage each collection pays 800 and the stage stays.
    chest->lastCollectTime = 5;
    MagicChest::elapsedTime = 20 * 60;
    chest->BegainTimer();
    step();
    chest->OnCollectTreaure();
    EXPECT_EQ(UserPrefs::Coins, before + 850);
    EXPECT_EQ(eng::Prefs::global().getInt("lastTimerCollect"), 5);
    EXPECT_EQ(chest->TimerButon->find("text")->get<eng::Label>()->text(), "19:59");
}

}  // namespace

// The boards opened from the menu's bottom row cover the top bar's chest and wheel controls:
// they are dimmed with the rest, and a tap there reaches the board, not them.
TEST_F(WheelInMenu, TheGoalBoardsCoverTheChestAndTheWheel) {
    eng::Engine& e = *engine_;
    const auto at = [&](const char* path) {
        const eng::Vec3 p = e.findPath(path)->position();
        return eng::Vec2{p.x, p.y};
    };
    const auto hit = [&](const char* path) { return eng::Input::raycast(e, at(path)); };
    const char* controls[] = {"MainMenu/MagicChest/ChestButton",
                              "MainMenu/FortuneWheel/WheelButton"};
    for (const char* c : controls) {
        eng::Node* n = hit(c);
        ASSERT_TRUE(n) << c;
        EXPECT_TRUE(n == e.findPath(c) || n->isChildOf(e.findPath(c))) << c << ": " << n->name();
    }
    for (const char* board : {"Achievements", "Quests", "Calendar"}) {
        SCOPED_TRACE(board);
        const std::string button = std::string("MainMenu/Top/") + board;
        e.input().pointerDown(at(button.c_str()));
        e.input().pointerUp(at(button.c_str()));
        step(30);
        eng::Node* root = e.findPath(std::string("MainMenu/") + board);
        ASSERT_TRUE(root && root->activeInHierarchy());
        for (const char* c : controls) {
            eng::Node* n = hit(c);
            ASSERT_TRUE(n) << c;
            EXPECT_TRUE(n->isChildOf(root)) << c << " answered by " << n->name();
        }
        root->setActive(false);
        step();
    }
}

// The wheel's control in the top bar is drawn after the chest's window: while that window is
// open the control is greyed and a tap on it opens nothing.
TEST_F(WheelInMenu, TheWheelWaitsWhileTheChestIsOpen) {
    eng::Engine& e = *engine_;
    const auto tapAt = [&](const char* path) {
        const eng::Vec3 p = e.findPath(path)->position();
        e.input().pointerDown({p.x, p.y});
        e.input().pointerUp({p.x, p.y});
        step(5);
    };
    tapAt("MainMenu/MagicChest/ChestButton");
    ASSERT_TRUE(e.findPath("MainMenu/MagicChest/ChestWindow")->activeInHierarchy());
    tapAt("MainMenu/FortuneWheel/WheelButton");
    EXPECT_FALSE(wheel->Spinner->activeInHierarchy());
    EXPECT_FALSE(e.findPath("MainMenu/FortuneWheel/WheelButton")->get<eng::Button>()->interactable);
    tapAt("MainMenu/MagicChest/ChestWindow/Panel/Close");
    ASSERT_FALSE(e.findPath("MainMenu/MagicChest/ChestWindow")->activeInHierarchy());
    tapAt("MainMenu/FortuneWheel/WheelButton");
    EXPECT_TRUE(wheel->Spinner->activeInHierarchy());
}
