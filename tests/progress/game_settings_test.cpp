// The table's settings panel and quit confirmation: what leaving costs, the frozen game while
// the question is open, and the window's close button at the table.
#include "progress/game_settings.h"

#include <gtest/gtest.h>

#include "../table/game_fixture.h"
#include "services/admanager.h"
#include "services/scene_controller.h"
#include "services/window_manager.h"

namespace rummy::gametest {
namespace {

// Leaving costs points times stake, so 37 points at stake 10 cost 370. It costs nothing once the
// player has declared, or when the points are zero or negative. The cost then selects the text:
// zero gives the plain question, anything more gives the one that names the amount.
TEST(QuitTerms, WhatLeavingCostsAndWhatTheQuestionSays) {
    struct Case {
        int points;
        bool declared;
        int stake;
        std::int64_t cost;
        const char* text;
    };
    const Case cases[] = {
        {37, false, 10, 370,
         "If You Leave Now You Will Lost Your <color=red>370</color> Boot Chips !"},
        {37, true, 10, 0, "Are You Sure You Want To Quit!"},
        {0, false, 10, 0, "Are You Sure You Want To Quit!"},
        {-3, false, 10, 0, "Are You Sure You Want To Quit!"},
        {80, false, 1000000, 80000000,
         "If You Leave Now You Will Lost Your <color=red>80000000</color> Boot Chips !"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_EQ(leavingCost(c.points, c.declared, c.stake), c.cost);
        EXPECT_EQ(quitConfirmationText(leavingCost(c.points, c.declared, c.stake)), c.text);
    }
}

// The question in the player's language, the amount still in red.
TEST(QuitTerms, TheQuestionIsInThePlayersLanguage) {
    // Setting the language writes a preference, so the test works on a store in memory and ends
    // with a new one, leaving no language behind for later tests.
    eng::Prefs::useInMemory();
    const struct {
        const char* language;
        const char* cost;
        const char* sure;
    } cases[] = {
        {"Hindi", "अभी छोड़ेंगे तो आपके <color=red>370</color> बूट चिप्स कट जाएँगे!",
         "क्या आप सच में गेम छोड़ना चाहते हैं?"},
        {"Gujarati", "હમણાં છોડશો તો તમારા <color=red>370</color> બૂટ ચિપ્સ કપાઈ જશે!",
         "શું તમે ખરેખર ગેમ છોડવા માંગો છો?"},
        {"English", "If You Leave Now You Will Lost Your <color=red>370</color> Boot Chips !",
         "Are You Sure You Want To Quit!"},
    };
    for (const auto& c : cases) {
        UserPrefs::Language = c.language;
        EXPECT_EQ(quitConfirmationText(370), c.cost) << c.language;
        EXPECT_EQ(quitConfirmationText(0), c.sure) << c.language;
    }
    eng::Prefs::useInMemory();
}

// Opens a real table with a menu to return to, and sends window close requests through the
// settings panel first, so that the back key, the buttons and the window can all be tested as ways
// out.
class GameSettingsTest : public GameTest {
  protected:
    // The call list belongs to a shared object, so it is emptied for the tests that compare it
    // whole.
    void SetUp() override { Admanager::Instance->calls.clear(); }
    void TearDown() override {
        // This flag is static and lasts beyond a scene, so an open panel would carry over into the
        // next test.
        GameSettings::slideIn = false;
        GameTest::TearDown();
    }
    // The table at `stake`, the player's turn reached, and a main menu to go back to.
    void openTable(int stake, long long coins = 10000) {
        open(2, stake, "", coins);
        // A bare scene is enough, since the tests only check that it was reached.
        e().registerScene(SceneController::MAINMENU,
                          [](eng::Node& root) { root.addChild("Menu"); });
        // The panel answers first, and the application quits only when the panel does not take the
        // request.
        e().onCloseRequest = [this] {
            if (!GameSettings::OnWindowClose()) e().requestQuit();
        };
        untilMyTurn();
    }
    GameSettings& gs() { return *GameSettings::instance; }
    eng::Label& message() { return *find("Game/Settings/Exit/Panel/Message")->get<eng::Label>(); }
    bool backAtTheMenu() {
        return runUntil([&] { return e().sceneName() == SceneController::MAINMENU; }, 5);
    }
};

TEST_F(GameSettingsTest, TheBackKeyAsksWithThePenaltyAndFreezesTheGame) {
    openTable(10);
    // Read before the question opens. The points must be above zero, or leaving would be free and
    // the other text would show.
    const int p = user().points;
    ASSERT_GT(p, 0);
    e().input().backKey();
    step();
    EXPECT_TRUE(shown("Game/Settings/Exit"));
    EXPECT_EQ(message().text(), quitConfirmationText(static_cast<std::int64_t>(p) * 10));
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    EXPECT_EQ(Admanager::Instance->calls, std::vector<std::string>{"HideBanner"});
    // Exactly one quit panel at the table: the scene has no other.
    EXPECT_EQ(e().sceneRoot().getInChildren<WindowManager>(true), nullptr);
}

TEST_F(GameSettingsTest, NoResumesExactlyWhereTheGameStood) {
    openTable(10);
    press(user().newCardButton);  // a card in flight when the question comes
    e().input().backKey();
    step();
    // Where everything of the table is, to the pixel.
    auto places = [&] {
        // Positions are compared exactly, so the smallest movement of any recorded node fails the
        // test. The settings node is left out.
        std::vector<float> out;
        find("Game")->forEachDescendant([&](eng::Node& n) {
            if (n.name() == "Settings") return;
            out.push_back(n.position().x);
            out.push_back(n.position().y);
        });
        return out;
    };
    const double gameTime = eng::Time::time();
    const auto before = places();
    // Frames go on while the game stands still, so anything that moved on unscaled time would show
    // up in the positions.
    run(3);
    EXPECT_NEAR(eng::Time::time(), gameTime, 1e-9);
    EXPECT_EQ(places(), before);
    EXPECT_EQ(user().cardsObj.size(), 13u);  // the drawn card is still on its way
    press(find("Game/Settings/Exit/Panel/No")->get<eng::Button>());
    EXPECT_FALSE(shown("Game/Settings/Exit"));
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    // Once time runs again the card lands, taking the hand from 13 to 14, and the player may
    // discard.
    EXPECT_TRUE(
        runUntil([&] { return user().cardsObj.size() == 14u && user().canDiscardCard; }, 2));
}

TEST_F(GameSettingsTest, YesTakesPointsTimesStakeAndGoesBackToTheMenu) {
    // The first purse is meant to cover the cost and the second may not. With 37 points the cost
    // is 370, so 10000 becomes 9630 while 100 becomes 0 and not a negative number.
    for (const long long coins : {10000LL, 100LL}) {
        SCOPED_TRACE(coins);
        openTable(10, coins);
        const std::int64_t cost = static_cast<std::int64_t>(user().points) * 10;
        press(find("Game/Settings/Button")->get<eng::Button>());
        press(find("Game/Settings/Panel/Leave")->get<eng::Button>());
        ASSERT_TRUE(shown("Game/Settings/Exit"));
        EXPECT_EQ(gs().pendingCost(), cost);
        press(find("Game/Settings/Exit/Panel/Yes")->get<eng::Button>());
        press(
            find("Game/Settings/Exit/Panel/Yes")->get<eng::Button>());  // a second tap pays nothing
        // The time scale is shared by all scenes, so it has to be back at 1 or the menu would open
        // frozen.
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
        EXPECT_EQ(UserPrefs::Coins.get(), std::max<std::int64_t>(coins - cost, 0));
        EXPECT_TRUE(backAtTheMenu());
        EXPECT_FALSE(e().quitRequested());
    }
}

TEST_F(GameSettingsTest, AfterDeclaringLeavingIsFree) {
    openTable(10);
    // Set directly, to reach the free case without playing a hand to its end.
    user().declared = true;
    e().input().backKey();
    step();
    EXPECT_EQ(message().text(), GameSettings::kAreYouSure);
    press(find("Game/Settings/Exit/Panel/Yes")->get<eng::Button>());
    EXPECT_EQ(UserPrefs::Coins.get(), 10000);
}

TEST_F(GameSettingsTest, ClosingTheWindowAsksFirstAndASecondCloseLeavesPaysAndQuits) {
    openTable(10);
    // The cost is noted while the table is still there, as the second request both pays and quits.
    const std::int64_t cost = static_cast<std::int64_t>(user().points) * 10;
    e().input().closeRequest();
    step();
    EXPECT_TRUE(shown("Game/Settings/Exit"));
    EXPECT_FALSE(e().quitRequested());
    // With the question already open, a second request counts as Yes, so the window can be closed
    // without touching a button.
    e().input().closeRequest();
    step();
    EXPECT_TRUE(e().quitRequested());
    EXPECT_EQ(UserPrefs::Coins.get(), 10000 - cost);
}

// A close request is remembered until it is answered. No must clear it, or a later Yes after the
// back key would quit the application instead of going back to the menu. The second half opens a
// new table and answers Yes directly, which does quit.
TEST_F(GameSettingsTest, YesAfterACloseRequestQuitsNoForgetsIt) {
    openTable(10);
    e().input().closeRequest();
    step();
    press(find("Game/Settings/Exit/Panel/No")->get<eng::Button>());
    e().input().backKey();
    step();
    press(find("Game/Settings/Exit/Panel/Yes")->get<eng::Button>());
    EXPECT_FALSE(e().quitRequested());  // asked by the back key: back to the menu only

    openTable(10);
    e().input().closeRequest();
    step();
    press(find("Game/Settings/Exit/Panel/Yes")->get<eng::Button>());
    EXPECT_TRUE(e().quitRequested());
}

TEST_F(GameSettingsTest, ThePanelSlidesWithItsTwoPicturesAndTheNextGameKeepsItsState) {
    openTable(10);
    auto* picture = find("Game/Settings/Button")->get<eng::Picture>();
    // The pointer is kept to tell the two pictures apart. It is compared again after the next game
    // opens, so this relies on both tables using the same sprite object.
    const eng::Sprite* closed = picture->sprite.get();
    press(find("Game/Settings/Button")->get<eng::Button>());
    EXPECT_TRUE(GameSettings::slideIn);
    EXPECT_TRUE(shown("Game/Settings/Overlay"));
    EXPECT_NE(picture->sprite.get(), closed);
    run(0.5f);
    EXPECT_NEAR(find("Game/Settings/Panel")->localPosition().x, gs().slidInAt.x, 0.5f);
    EXPECT_EQ(Admanager::Instance->calls, std::vector<std::string>{"HideBanner"});

    openTable(10);  // the next game
    // The new table has new nodes, so the picture must be looked up again. It already shows the
    // other sprite because the flag was kept, although the overlay starts hidden.
    picture = find("Game/Settings/Button")->get<eng::Picture>();
    EXPECT_NE(picture->sprite.get(), closed);
    EXPECT_FALSE(shown("Game/Settings/Overlay"));
    press(find("Game/Settings/Overlay")->get<eng::Button>());  // hidden: nothing to tap
    // The flag is still set from the game before, so a single press clears it and brings the first
    // picture back.
    press(find("Game/Settings/Button")->get<eng::Button>());
    EXPECT_FALSE(GameSettings::slideIn);
    EXPECT_EQ(picture->sprite.get(), closed);
}

}  // namespace
}  // namespace rummy::gametest
