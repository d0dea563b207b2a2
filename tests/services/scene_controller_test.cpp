// The scene controller: the overlay around a scene change, the saved background on every
// load, the failures that leave a scene as it was, and the font broadcast.

#include "services/scene_controller.h"

#include <gtest/gtest.h>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/later_files.h"
#include "engine/log.h"
#include "prefs_fixture.h"
#include "store/user_prefs.h"

using namespace eng;
using rummy::SceneController;
using rummy::UserPrefs;

namespace {
using testsupport::kDt;

SpritePtr sprite(const std::string& name) {
    return Sprite::fromPixels(name, 1, 1, {255, 255, 255, 255});
}

// Answers "setFonts" and notes whether the overlay was showing at that moment.
struct FontsProbe : Behaviour {
    Node* overlay = nullptr;
    int calls = 0;
    bool overlayShown = false;
    bool onMessage(std::string_view name) override {
        if (name != "setFonts") return false;
        ++calls;
        // Sampled during the message itself: by the time fontsChanged() returns, the overlay is
        // hidden again and a test could no longer tell that it had been up.
        overlayShown = overlay && overlay->activeSelf();
        return true;
    }
};

// Every scene carries a controller (a second one removes itself) and two tagged backgrounds.
void buildScene(Node& root) {
    Node* n = root.addChild("SceneController");
    Node* overlay = n->addChild("LoadingScreen");
    n->addChild("Label")->add<FontsProbe>()->overlay = overlay;
    auto* sc = n->add<SceneController>();
    // The instance is already set by the time add() returns. A controller built by a later scene
    // is not the instance, so it gets no overlay or sprites, and the survivor keeps the ones from
    // the first load.
    if (SceneController::instance == sc) {
        sc->loadingScreen = overlay;
        sc->BackgroundSprite = {sprite("bg0"), sprite("bg1"), sprite("bg2")};
        sc->TableSprite = {sprite("t0"), sprite("t1")};
        overlay->setActive(false);
    }
    for (const char* name : {"Back", "Front"}) {
        Node* bg = root.addChild(name);
        bg->setTag(SceneController::BackTag);
        bg->add<Picture>();
    }
    Node* table = root.addChild("Felt");
    table->setTag(SceneController::TableTag);
    table->add<Picture>();
}

class SceneControllerTest : public ::testing::Test {
  protected:
    SceneControllerTest() {
        e.registerScene("A", buildScene);
        e.registerScene("MainMenu", buildScene);
        e.registerScene("Game", buildScene);
    }
    SceneController& sc() { return *SceneController::instance; }
    Node* overlay() { return sc().loadingScreen; }
    // Returns the raw sprite pointer so that tests can compare identity as well as name. The path
    // must exist and carry a Picture, as nothing is checked for null here.
    const Sprite* pictureOf(const char* path) {
        return e.findPath(path)->get<Picture>()->sprite.get();
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) e.step(kDt);
    }
    // Declared before the engine on purpose: members are built in order and destroyed in reverse,
    // so the store is already empty when the engine starts and is emptied again after the engine
    // has gone.
    rummy::testing::FreshPrefs prefs;
    Engine e;
};
}  // namespace

TEST_F(SceneControllerTest, TheFirstControllerSurvivesLoadsAndASecondOneRemovesItself) {
    e.loadSceneNow("A");
    SceneController* first = SceneController::instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->node().isChildOf(&e.persistentRoot()));
    e.loadSceneNow("Game");
    // One frame runs before the lookup so that the scene's second controller has had its chance to
    // go; the path must then lead to the persistent one.
    steps(1);
    EXPECT_EQ(SceneController::instance, first);
    EXPECT_EQ(e.findPath("SceneController"), &first->node());  // the scene's copy is gone
}

TEST_F(SceneControllerTest, TheOverlayShowsForOneAndAHalfSecondsOfGameTimeThenTheSceneLoads) {
    e.loadSceneNow("A");
    steps(1);
    sc().LoadScene("Game");
    EXPECT_TRUE(overlay()->activeSelf());
    EXPECT_FALSE(sc().isLoading);
    // Frozen game time holds the change back.
    Time::setTimeScale(0);
    // 200 frames are about 3.3 s of steps, more than twice the overlay's wait, so a countdown on
    // unscaled time would have changed the scene by now.
    steps(200);
    EXPECT_EQ(e.sceneName(), "A");
    Time::setTimeScale(1);
    int frames = 0;
    // The cap of 500 frames ends the loop if the scene never changes, and the check below then
    // fails instead of the test hanging.
    while (e.sceneName() == "A" && frames < 500) {
        e.step(kDt);
        ++frames;
    }
    // 1.5 s at 60 frames a second is 90 frames. The margin of 2.5 frames accepts 88 to 92, which
    // leaves room for the frames spent starting the wait and carrying out the load.
    EXPECT_NEAR(frames * kDt, SceneController::kOverlaySeconds, 2.5 * kDt);
    EXPECT_FALSE(sc().isLoading);  // the new scene reported it had loaded
    steps(1);
    EXPECT_FALSE(overlay()->activeSelf());
}

TEST_F(SceneControllerTest,
       TwoChangesCloseTogetherEachLoadTheirSceneAndTheOverlayGoesAfterTheLast) {
    e.loadSceneNow("A");
    sc().LoadScene("Game");
    // 30 frames are 0.5 s, so the second change falls due about half a second after the first and
    // the two waits overlap.
    steps(30);
    sc().LoadScene("MainMenu");
    // Steps until the named scene is current, giving up after 200 frames (about 3.3 s), and
    // returns whether it got there. The scene is checked before each step, so no extra frame runs
    // after the change.
    auto until = [&](const char* scene) {
        for (int i = 0; i < 200 && e.sceneName() != scene; ++i) e.step(kDt);
        return e.sceneName() == scene;
    };
    ASSERT_TRUE(until("Game"));
    EXPECT_FALSE(sc().isLoading);
    EXPECT_TRUE(overlay()->activeSelf());  // the second change is still counting its 1.5 s
    ASSERT_TRUE(until("MainMenu"));
    steps(1);
    EXPECT_FALSE(overlay()->activeSelf());
}

TEST_F(SceneControllerTest, EveryLoadDressesTheTaggedBackgroundsWithTheSavedOne) {
    // Saved before the first load, because the backgrounds are dressed as part of the load and not
    // by a later call.
    UserPrefs::Background = 2;
    e.loadSceneNow("A");  // the load that made the controller passes through it too
    EXPECT_EQ(pictureOf("Back")->name, "bg2");
    EXPECT_EQ(pictureOf("Front")->name, "bg2");
    UserPrefs::Background = 1;
    e.loadScene("Game");  // not through the controller: still dressed
    steps(1);
    EXPECT_EQ(pictureOf("Back")->name, "bg1");
    // A saved table choice shows once ChangeTable() is called; no load follows here, so the new
    // sprite can only come from that call.
    UserPrefs::Tabel = 1;
    sc().ChangeTable();
    EXPECT_EQ(pictureOf("Felt")->name, "t1");
}

TEST_F(SceneControllerTest, ABadSavedChoiceChangesNothingAndLogsOneException) {
    e.loadSceneNow("A");
    const Sprite* before = pictureOf("Back");
    // There are three backgrounds (0 to 2) and two tables (0 and 1). The first pair has one bad
    // choice, background 3, and logs once; the second has two, background -1 and table 2, and logs
    // twice.
    for (const auto& [background, table] : {std::pair{3, 0}, std::pair{-1, 2}}) {
        SCOPED_TRACE(background);
        UserPrefs::Background = background;
        UserPrefs::Tabel = table;
        Log::Capture log;
        sc().ChangeBackground();
        sc().ChangeTable();
        EXPECT_EQ(pictureOf("Back"), before);
        EXPECT_EQ(pictureOf("Front"), before);
        EXPECT_EQ(log.count("Exception :"), table == 2 ? 2 : 1);
    }
}

TEST_F(SceneControllerTest, ATaggedObjectWithoutAPictureStopsTheRestAndIsLogged) {
    e.loadSceneNow("A");
    Node* bare = e.sceneRoot().addChild("Bare");
    bare->setTag(SceneController::BackTag);
    bare->setSiblingIndex(0);  // met first
    UserPrefs::Background = 1;
    Log::Capture log;
    sc().ChangeBackground();
    EXPECT_EQ(log.count("Exception :"), 1);
    // Compared by name with the new choice: had the loop gone on past the bare node, both pictures
    // would now show bg1.
    EXPECT_NE(pictureOf("Back")->name, "bg1");  // after the failure: left as they were
    EXPECT_NE(pictureOf("Front")->name, "bg1");
}

TEST_F(SceneControllerTest, FontsChangedSendsSetFontsBelowTheControllerWithinOneFrame) {
    e.loadSceneNow("A");
    auto* probe = e.findPath("SceneController/Label")->get<FontsProbe>();
    // No frame is stepped between this call and the checks, so the overlay going up, the message
    // and the overlay going down all happen inside the call.
    sc().fontsChanged();
    EXPECT_EQ(probe->calls, 1);
    EXPECT_TRUE(probe->overlayShown);
    EXPECT_FALSE(overlay()->activeSelf());  // hidden again before the frame is drawn
}

TEST_F(SceneControllerTest, AnUnknownSceneDoesNotLeaveTheOverlayUp) {
    e.loadSceneNow("A");
    sc().LoadScene("Nowhere");
    // 100 frames are about 1.67 s, just past the 1.5 s wait, so the load of the unknown scene has
    // been tried by the time of the checks.
    steps(100);
    EXPECT_FALSE(sc().isLoading);
    EXPECT_FALSE(overlay()->activeSelf());
}

// The browser's later files: a scene other than the menu waits for them on the overlay, which
// says how far they are (or that it tries again); the menu does not wait.
TEST_F(SceneControllerTest, ASceneOtherThanTheMenuWaitsForTheLaterFilesWithTheirProgress) {
    struct Reset {
        ~Reset() { clearLaterFilesForTest(); }
    } reset;
    e.loadSceneNow("A");
    Label* progress = overlay()->addChild("Progress")->add<Label>();
    sc().progressText = progress;
    steps(1);
    setLaterFilesForTest({true, false, 0.42f});
    sc().LoadScene("Game");
    steps(static_cast<int>(3 * SceneController::kOverlaySeconds / kDt));
    EXPECT_EQ(e.sceneName(), "A");
    EXPECT_TRUE(overlay()->activeSelf());
    EXPECT_EQ(progress->text(), "Loading the cards: 42%");
    setLaterFilesForTest({true, true, 0.5f});
    steps(1);
    EXPECT_EQ(progress->text(), "No connection. Trying again...");
    setLaterFilesForTest({});
    steps(3);
    EXPECT_EQ(e.sceneName(), "Game");
    EXPECT_EQ(progress->text(), "");

    // The menu needs only the first load: it loads while the rest is still coming.
    progress = overlay()->addChild("Progress")->add<Label>();
    sc().progressText = progress;
    setLaterFilesForTest({true, false, 0.1f});
    sc().LoadScene("MainMenu");
    steps(static_cast<int>(SceneController::kOverlaySeconds / kDt) + 5);
    EXPECT_EQ(e.sceneName(), "MainMenu");
    EXPECT_EQ(progress->text(), "");
}
