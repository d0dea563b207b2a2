// The more-apps popup of the main menu's exit, with the catalogue served by the local test
// server in its "catalogue" mode: what the popup lists and when, a second opening, the store
// pages its entries open, the placeholders of icons not there, and closing it.
#include "progress/more_games.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "../support/frame_time.h"
#include "../support/local_server.h"
#include "../support/scoped_env.h"
#include "../support/temp_dir.h"
#include "app/main_menu_scene.h"
#include "app/more_games_panel.h"
#include "engine/components.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "modes.h"
#include "platform/web_settings.h"
#include "progress/menu_behavior.h"
#include "progress/menu_ports.h"
#include "services/admanager.h"
#include "services/more_games_data.h"
#include "store/storage_handler.h"
#include "store/user_prefs.h"
#include "ui/paged_row.h"

using namespace rummy;
namespace fs = std::filesystem;

namespace {
using testsupport::kDt;
constexpr const char* kPopup = "MainMenu/ExitPopup/MoreGames";
// Content holds one child per listed app, named App0, App1 and so on from zero. The tests reach
// entries by these paths as well as by child index.
constexpr const char* kContent = "MainMenu/ExitPopup/MoreGames/Panel/List/Content";

// The server's list without this app, in its order.
const std::vector<std::string> kListed = {"Teen Patti Royale", "Ludo Star Club",
                                          "Callbreak Masters", "Solitaire Garden", "Carrom Clash"};

// Runs the real main menu against the local server, with quitting and opening addresses recorded
// instead of performed. The manager must exist before the menu opens, so a test calls
// fetchCatalogue, then openMenu, then taps Exit; a test that wants no running manager leaves out
// the first call or destroys what it returned.
class MoreGamesPopup : public rummy::testing::LocalServerTest {
  protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        ASSERT_TRUE(rummy::testing::applyMode(server, "catalogue"));
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        UserPrefs::WriteFirstLaunchValues("Tester");
        // The menu puts up its language panel while the language is empty, so one is chosen before
        // any menu opens.
        UserPrefs::Language = "English";
        MenuPorts::reset();
        MenuPorts::internetAvailable = [] { return true; };
        MenuPorts::quit = [this] { ++quits; };
        MenuPorts::openUrl = [this](const std::string& u) { opened.push_back(u); };
        // Both overrides are held by pointer so that TearDown can end them before it reloads the
        // web settings, not only when the fixture is destroyed. Here too the reload comes after
        // the variables are set.
        endpoint = std::make_unique<testsupport::ScopedEnv>("RUMMY_CATALOGUE_URL",
                                                            server.url("/exec").c_str());
        network = std::make_unique<testsupport::ScopedEnv>("RUMMY_NETWORK", "on");
        platform::WebSettings::reload();
        engine.registerScene("MainMenu", buildMainMenuScene);
    }
    void TearDown() override {
        endpoint.reset();
        network.reset();
        platform::WebSettings::reload();
        // The quit and address functions capture this fixture, so they must not stay in the ports
        // once it is gone.
        MenuPorts::reset();
        eng::Paths::setDataDir("");
        LocalServerTest::TearDown();
    }

    // The run's catalogue manager, kept through scene loads, once every icon is in.
    MoreGamesDataManager* fetchCatalogue() {
        eng::Node* n = engine.sceneRoot().addChild(MoreGamesDataManager::kObjectName);
        auto* m = n->add<MoreGamesDataManager>();
        engine.dontDestroyOnLoad(n);
        EXPECT_TRUE(stepUntil([m] {
            // The size is checked first: an empty icon list would pass the loop below at once,
            // before anything had arrived.
            if (m->appIcons.size() != kListed.size()) return false;
            for (const auto& icon : m->appIcons)
                if (!icon) return false;
            return true;
        }));
        return m;
    }
    void openMenu() {
        engine.loadSceneNow("MainMenu");
        run(2 * kDt);
    }
    void run(float seconds) {
        // The small slack absorbs float rounding in the sum. For run(2 * kDt), t takes the values
        // 0 and kDt and stops at 2 * kDt, which makes two frames; without the slack a sum just
        // under the limit could add a third.
        for (float t = 0; t < seconds - 1e-4f; t += kDt) engine.step(kDt);
    }
    eng::Node* find(const std::string& path) { return engine.findPath(path); }
    void tap(const std::string& path) {
        eng::Node* n = find(path);
        // A failed assertion returns from tap only; the calling test goes on with its next line.
        ASSERT_TRUE(n && n->activeInHierarchy()) << path;
        const eng::Vec3 p = n->position();
        // Down and up land on the same point with no frame between them, and the single step
        // afterwards lets the menu act on the tap.
        engine.input().pointerDown({p.x, p.y});
        engine.input().pointerUp({p.x, p.y});
        engine.step(kDt);
    }
    bool shown(const std::string& path) {
        // A path that doesn't exist counts as not shown. An EXPECT_FALSE on a misspelt path
        // therefore passes, so a renamed node needs its paths here changed too.
        eng::Node* n = find(path);
        return n && n->activeInHierarchy();
    }
    // The names the popup lists, in order.
    std::vector<std::string> listed() {
        std::vector<std::string> out;
        // Without a content node the result is an empty list, the same as for a row with no
        // entries.
        eng::Node* content = find(kContent);
        for (size_t i = 0; content && i < content->childCount(); ++i)
            out.push_back(content->child(i)->get<MoreAppsData>()->appname);
        return out;
    }
    // Nothing is checked here: the content node must exist and i must be below its child count, so
    // call it after listed() has been compared or the wait is over.
    MoreAppsData* entry(size_t i) { return find(kContent)->child(i)->get<MoreAppsData>(); }

    testsupport::TempDir dir;
    std::unique_ptr<testsupport::ScopedEnv> endpoint, network;
    int quits = 0;
    std::vector<std::string> opened;
};

TEST_F(MoreGamesPopup, ListsTheServersCatalogueAfterItsWaitAndGrowsFromNothing) {
    fetchCatalogue();
    openMenu();
    tap("MainMenu/Top/Exit");
    EXPECT_EQ(quits, 0);
    EXPECT_TRUE(shown(kPopup));
    EXPECT_FALSE(shown("MainMenu/ExitPopup/Panel")) << "the plain exit panel gives way";
    EXPECT_TRUE(MoreGames::isLoaded && MoreGames::startLoading);
    eng::Node* panel = find(std::string(kPopup) + "/Panel");
    run(0.5f);
    EXPECT_TRUE(shown(std::string(kPopup) + "/Loader"));
    EXPECT_EQ(panel->localScale().x, 0.f);
    EXPECT_TRUE(listed().empty()) << "nothing is made before the wait is over";
    // The two runs enclose the end of the wait: the loader is still up after 0.5 s and gone after
    // 0.65 s. The second run must also stay short enough to stop while the panel is growing, or
    // the checks for a scale between 0 and 1 fail.
    run(0.15f);
    EXPECT_FALSE(shown(std::string(kPopup) + "/Loader"));
    EXPECT_EQ(listed(), kListed) << "this app's own entry is left out";
    for (size_t i = 0; i < kListed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entry(i)->id, int(i)) << "numbered without a gap";
        EXPECT_TRUE(entry(i)->appIcon->node().activeSelf());
        EXPECT_FALSE(entry(i)->LoadingText->activeSelf());
    }
    EXPECT_GT(panel->localScale().x, 0.f);
    EXPECT_LT(panel->localScale().x, 1.f);
    run(MoreGames::kGrowSeconds);
    // The comparison is exact, so the growth has to end on 1 itself and not merely close to it.
    EXPECT_EQ(panel->localScale().x, 1.f);

    // Four to a page; the arrow goes on to the fifth and back.
    auto* row = find(kContent)->get<ui::PagedRow>();
    // Five entries make two pages: App0 to App3, then App4 alone. Each arrow is hidden at the end
    // it can't go beyond.
    EXPECT_TRUE(shown(std::string(kContent) + "/App3"));
    EXPECT_FALSE(shown(std::string(kContent) + "/App4"));
    EXPECT_FALSE(shown(std::string(kPopup) + "/Panel/List/Previous"));
    tap(std::string(kPopup) + "/Panel/List/Next");
    EXPECT_EQ(row->page(), 1);
    EXPECT_TRUE(shown(std::string(kContent) + "/App4"));
    EXPECT_FALSE(shown(std::string(kContent) + "/App0"));
    EXPECT_FALSE(shown(std::string(kPopup) + "/Panel/List/Next"));
    EXPECT_TRUE(shown(std::string(kPopup) + "/Panel/List/Previous"));
}

TEST_F(MoreGamesPopup, OpenedTwiceAddsNothing) {
    fetchCatalogue();
    openMenu();
    tap("MainMenu/Top/Exit");
    run(1);
    // Nodes are compared by address, because entries rebuilt on the second opening would carry the
    // same names and pass a comparison of listed() alone.
    std::vector<eng::Node*> first;
    for (const auto& c : find(kContent)->children()) first.push_back(c.get());
    ASSERT_EQ(first.size(), kListed.size());
    tap(std::string(kPopup) + "/Panel/Stay");
    EXPECT_FALSE(MenuBehavior::instance->TryMoreAppsPopUp->alpha > 0);
    EXPECT_FALSE(shown(kPopup));
    EXPECT_TRUE(shown("MainMenu/ExitPopup/Panel")) << "the plain panel is back for an offline exit";
    tap("MainMenu/Top/Exit");
    // The second opening shows its panel again, on the first page, with the same entries.
    run(1);
    EXPECT_EQ(listed(), kListed);
    std::vector<eng::Node*> again;
    for (const auto& c : find(kContent)->children()) again.push_back(c.get());
    EXPECT_EQ(again, first) << "the entries of the first opening, none added";
    EXPECT_TRUE(shown(std::string(kPopup) + "/Panel"));
    EXPECT_EQ(find(std::string(kPopup) + "/Panel")->localScale().x, 1.f);
    EXPECT_EQ(find(kContent)->get<ui::PagedRow>()->page(), 0);
    // Two taps on the menu's Exit and one on Stay have quit nothing so far; the popup's own Exit
    // is what quits.
    EXPECT_EQ(quits, 0);
    tap(std::string(kPopup) + "/Panel/Exit");
    EXPECT_EQ(quits, 1);
}

TEST_F(MoreGamesPopup, AnEntryOpensItsStorePageAndAHostilePackageOpensNothing) {
    fetchCatalogue();
    openMenu();
    tap("MainMenu/Top/Exit");
    run(1);
    // The Install button and the entry itself both open the store page. App1 is tapped first, so
    // the ludo address is expected before the teenpatti one.
    tap(std::string(kContent) + "/App1/Install");
    tap(std::string(kContent) + "/App0");
    EXPECT_EQ(opened, (std::vector<std::string>{"market://details?id=com.pebblemix.ludo",
                                                "market://details?id=com.pebblemix.teenpatti"}));
    opened.clear();
    // The package name ends up after "id=" in the address, where com.game&x=1 would add a second
    // parameter. The other values hold slashes, a space, brackets, a whole address or nothing at
    // all.
    for (const char* hostile : {"com.game&x=1", "com.game/../../etc", "javascript:alert(1)",
                                "com.game id=2", "", "market://details?id=com.a.b"}) {
        SCOPED_TRACE(hostile);
        // The existing third entry is set up anew with each value, so the tap goes through the
        // same button as a listed app's.
        entry(2)->SetupApp(2, "Hostile", hostile, nullptr);
        tap(std::string(kContent) + "/App2/Install");
    }
    EXPECT_TRUE(opened.empty());
}

// Before this run's catalogue arrives (or with the catalogue off) the popup lists the saved
// list of an earlier run, with the icons cached then; an icon never cached shows its
// placeholder.
TEST_F(MoreGamesPopup, WithoutThisRunsCatalogueTheSavedListShowsWithCachedIcons) {
    auto* m = fetchCatalogue();
    // The fetch above has left the saved list and the icon files behind; removing its manager
    // makes the popup fall back on them.
    engine.destroy(&m->node());
    fs::remove(catalogue::iconCacheFile("Ludo Star Club"));
    endpoint = std::make_unique<testsupport::ScopedEnv>("RUMMY_CATALOGUE_URL", nullptr);
    platform::WebSettings::reload();
    openMenu();
    ASSERT_EQ(MoreGamesDataManager::Instance, nullptr);
    // Counted after the fetch, so the comparison at the end covers only what opening the menu's
    // popup might request.
    const size_t requests = server.requests().size();
    tap("MainMenu/Top/Exit");
    run(1);
    EXPECT_EQ(listed(), kListed);
    // The cached icons are read off the main thread and come in over the next frames.
    EXPECT_TRUE(stepUntil([&] {
        for (size_t i = 0; i < kListed.size(); ++i)
            if (i != 1 && !entry(i)->appIcon->node().activeSelf()) return false;
        return true;
    }));
    for (size_t i = 0; i < kListed.size(); ++i) {
        SCOPED_TRACE(kListed[i]);
        const bool cached = i != 1;
        EXPECT_EQ(entry(i)->appIcon->node().activeSelf(), cached);
        EXPECT_EQ(entry(i)->LoadingText->activeSelf(), !cached);
    }
    EXPECT_EQ(server.requests().size(), requests) << "the popup downloads nothing";
}

// A saved list of this app alone: the popup thanks the player instead of an empty row.
TEST_F(MoreGamesPopup, NothingToListShowsTheThankYouLine) {
    // No manager is made in this test, so this file is all the popup has to list. Its single entry
    // carries this app's own package and is left out, which leaves nothing for the row.
    StorageUtilities::StorageHandler().SaveData(
        nlohmann::json::array({{{"App Name", "Rummy 13"},
                                {"Package Name", MoreGamesDataManager::ownPackage()},
                                {"Image", server.url("/icons/rummy.png")}}}),
        MoreGamesDataManager::kSavedFile);
    openMenu();
    tap("MainMenu/Top/Exit");
    run(1);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(shown(std::string(kPopup) + "/Panel/Empty"));
    EXPECT_FALSE(shown(std::string(kPopup) + "/Panel/List"));
}

TEST_F(MoreGamesPopup, WithNoCatalogueAtAllTheExitQuitsAtOnce) {
    endpoint = std::make_unique<testsupport::ScopedEnv>("RUMMY_CATALOGUE_URL", nullptr);
    platform::WebSettings::reload();
    eng::Node* n = engine.sceneRoot().addChild(MoreGamesDataManager::kObjectName);
    n->add<MoreGamesDataManager>();
    engine.dontDestroyOnLoad(n);
    // Gives the manager time to act before the menu opens; the last check shows that it sent no
    // request.
    run(0.5f);
    openMenu();
    tap("MainMenu/Top/Exit");
    EXPECT_EQ(quits, 1);
    EXPECT_FALSE(shown(kPopup));
    EXPECT_TRUE(server.requests().empty());
}

// The server's two catalogue modes differ only in the ad settings' switch.
TEST_F(MoreGamesPopup, TheServersAdSettingsSwitchAdvertisingOnOrOff) {
    // The ad manager is shared beyond this fixture, so its switch is put back at the end.
    const bool before = Admanager::Instance->Adsenabled;
    for (const auto& [mode, on] : {std::pair{"catalogue-ads", true}, {"catalogue", false}}) {
        SCOPED_TRACE(mode);
        ASSERT_TRUE(rummy::testing::applyMode(server, mode));
        // The switch starts at the opposite value, so a pass can't succeed on what was already
        // there: for "catalogue-ads" it goes from false to true, for "catalogue" from true to
        // false.
        Admanager::Instance->Adsenabled = !on;
        MoreGamesDataManager* m = fetchCatalogue();
        // The init capture is needed because C++17 doesn't let a lambda capture a structured
        // binding by its plain name.
        EXPECT_TRUE(stepUntil([on = on] { return Admanager::Instance->Adsenabled == on; }, 2));
        engine.destroy(&m->node());
        // The frame lets the manager's removal finish before the next pass adds another under the
        // same name.
        engine.step(kDt);
    }
    Admanager::Instance->Adsenabled = before;
}

// Closing a popup only hides its panel, unless the popup's own object is named "API-1": then
// it quits the app.
TEST(MoreGamesClose, QuitsOnlyThePopupNamedApi1) {
    for (const std::string name : {"MoreGames", "API-1"}) {
        SCOPED_TRACE(name);
        eng::Engine engine;
        int quits = 0;
        // The ports outlive each pass while the quit function refers to that pass's local counter,
        // hence the reset at both ends.
        MenuPorts::reset();
        MenuPorts::quit = [&quits] { ++quits; };
        auto* keep = engine.sceneRoot().add<ui::Keep>();
        MoreGames* popup = buildMoreGamesPopup(&engine.sceneRoot(), keep, name, nullptr, nullptr);
        popup->node().setActive(true);
        // Sixty frames take the popup past its wait, so its panel is up before Close is called;
        // otherwise a hidden panel afterwards would prove nothing.
        for (int i = 0; i < 60; ++i) engine.step(kDt);
        ASSERT_TRUE(popup->panel()->activeSelf());
        popup->Close();
        EXPECT_FALSE(popup->panel()->activeSelf());
        EXPECT_EQ(quits, name == "API-1" ? 1 : 0);
        MenuPorts::reset();
    }
}

}  // namespace
