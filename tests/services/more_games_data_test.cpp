// The cross-promotion catalogue against a real HTTP server on 127.0.0.1: what is saved, which
// entries are kept, the advertising switch, the icon cache, and remote text of the wrong shape.
#include "services/more_games_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/local_server.h"
#include "../support/temp_dir.h"
#include "../support/test_pictures.h"
#include "engine/image_worker.h"
#include "engine/log.h"
#include "engine/paths.h"
#include "engine/prefs.h"
#include "platform/http.h"
#include "platform/network_status.h"
#include "platform/web_settings.h"
#include "services/admanager.h"
#include "store/storage_handler.h"

using rummy::MoreAppsGameData;
using rummy::MoreGamesDataManager;
using rummy::testing::Reply;
using Json = nlohmann::ordered_json;
namespace catalogue = rummy::catalogue;
namespace fs = std::filesystem;

namespace {

// The package this run claims as its own, handed over through RUMMY_PACKAGE_ID. A row that carries
// it is expected in the saved list but not in moreApps.
constexpr const char* kOwn = "com.example.rummy13";

Json entry(const std::string& name, const std::string& package, const std::string& image) {
    return {{"App Name", name}, {"Package Name", package}, {"Image", image}};
}
// A complete row of the advertising answer. The value of "Ads" is passed as Json so that a case
// can send the number 1, the text "1" or text that is no integer through the same helper.
Json adRow(Json ads) {
    return {{"App Name", "Rummy"}, {"Package Name", kOwn}, {"Image", "http://x/i.png"},
            {"Ads", ads},          {"Virsion", 3},         {"adp", 0},
            {"aid", "7"}};
}
// Wraps the rows in the object the manager takes its array from. A bare array, or "records"
// holding an object, counts as a bad answer in AnswersOfTheWrongShapeChangeNothing.
std::string body(Json rows) {
    return Json{{"records", std::move(rows)}}.dump();
}

// Gives each test its own server, data folder and in-memory preferences. The usual path is run():
// it installs the two answers, makes a manager and steps frames until both are handled; the test
// then looks at moreApps, appIcons, the advertising switch and the saved file. The environment,
// the network fake and the switch belong to the whole process, so TearDown has to undo what SetUp
// did to them.
class Catalogue : public rummy::testing::LocalServerTest {
  protected:
    void SetUp() override {
        LocalServerTest::SetUp();
        eng::Prefs::useInMemory();
        eng::Paths::setDataDir(dir.path());
        setenv("RUMMY_CATALOGUE_URL", server.url("/exec").c_str(), 1);
        setenv("RUMMY_PACKAGE_ID", kOwn, 1);
        setenv("RUMMY_HTTP_TIMEOUT_MS", "2000", 1);
        // The variables above must be set before this call, which takes the settings from the
        // environment again.
        rummy::platform::WebSettings::reload();
        // The device counts as online whatever the host's network does, so the manager's first
        // check lets the requests go.
        rummy::platform::setNetworkFake(true);
        // The switch lives in the Admanager instance and outlasts the fixture; its value is kept
        // here so that a case that flips it does not change the start of a later test.
        adsBefore = rummy::Admanager::Instance->Adsenabled;
        server.reply("/icon.png", Reply::bytes(pngBytes(), "image/png"));
    }
    void TearDown() override {
        rummy::Admanager::Instance->Adsenabled = adsBefore;
        rummy::platform::setNetworkFake(std::nullopt);
        unsetenv("RUMMY_CATALOGUE_URL");
        unsetenv("RUMMY_PACKAGE_ID");
        unsetenv("RUMMY_HTTP_TIMEOUT_MS");
        // Reloaded after the variables are gone, or later tests in the process would keep the
        // address of this server.
        rummy::platform::WebSettings::reload();
        eng::Paths::setDataDir("");
        LocalServerTest::TearDown();
    }
    // The encoder writes to a path, so the picture goes through a file. The returned string is
    // built before t is destroyed, while the folder is still there.
    std::string pngBytes() {
        testsupport::TempDir t;
        std::string error;
        EXPECT_TRUE(eng::savePng(testsupport::gradient(8, 8), t.file("p.png"), &error));
        return testsupport::readFile(t.file("p.png"));
    }
    // A new manager, as a new run makes it: the one before it goes first.
    MoreGamesDataManager* fresh() {
        if (MoreGamesDataManager* old = MoreGamesDataManager::Instance) {
            engine.destroy(&old->node());
            // The step lets the destruction take effect before the next manager is added. One
            // added while Instance still points at the old one would remove itself and send
            // nothing.
            engine.step(1.f / 60);
        }
        return engine.sceneRoot()
            .addChild(MoreGamesDataManager::kObjectName)
            ->add<MoreGamesDataManager>();
    }
    void serve(const std::string& list, const std::string& ads) {
        // Both lists come from one path and differ by query key: tId=1 gets the advertising
        // answer, anything else the game list. The texts are captured by value because the handler
        // outlives this call.
        server.handle("/exec", [list, ads](const rummy::testing::Seen& s) {
            return Reply::json(s.query.find("tId=1") != std::string::npos ? ads : list);
        });
    }
    // Serves the two answers (each by its query key) and runs a manager until both are handled.
    MoreGamesDataManager& run(const std::string& list, const std::string& ads,
                              size_t requests = 2) {
        // The handler is in place before the manager exists, so no request can arrive without its
        // answer ready.
        serve(list, ads);
        auto* m = fresh();
        settle(requests);
        return *m;
    }
    // Steps frames of 1/60 s until `seconds` of game time have passed since `from`.
    void stepTo(double from, double seconds) {
        while (eng::Time::time() - from < seconds - 1e-6) engine.step(1.f / 60);
    }
    // Sorted, because the two requests may reach the server in either order.
    std::vector<std::string> queries() {
        std::vector<std::string> q;
        for (const auto& s : server.requests()) q.push_back(s.query);
        std::sort(q.begin(), q.end());
        return q;
    }
    // Here n is the total of /exec requests since the server started, so a test that runs several
    // managers passes the count seen before plus two. The server counts a request before its
    // answer is handled, hence the second condition on the requests still in flight.
    void settle(size_t n) {
        EXPECT_TRUE(stepUntil([&] {
            // With n at 0 there is nothing to wait for, and only the 30 frames below pass: half a
            // second in which an unwanted request could show itself.
            if (n == 0) return true;
            return server.requestCount("/exec") >= n && rummy::platform::Http::inFlight() == 0;
        }));
        for (int i = 0; i < 30; ++i) engine.step(1.f / 60);  // the 0.1 s wait of the setup
    }
    // Reads the list back from the data folder; the result is empty when nothing was saved.
    std::optional<Json> saved() {
        return rummy::StorageUtilities::StorageHandler().LoadData(MoreGamesDataManager::kSavedFile);
    }

    testsupport::TempDir dir;
    bool adsBefore = false;
};

TEST_F(Catalogue, RequestsNameTheDocumentTheAppAndTheList) {
    // A space and an ampersand would break the query if sent as they are; the expected text has
    // them as %20 and %26.
    setenv("RUMMY_CATALOGUE_DOCUMENT", "doc 7&x", 1);
    setenv("RUMMY_CATALOGUE_APP", "12", 1);
    rummy::platform::WebSettings::reload();
    run(body(Json::array()), body(Json::array()));
    // TearDown does not clear these two, so they are cleared here, and its reload then drops their
    // values.
    unsetenv("RUMMY_CATALOGUE_DOCUMENT");
    unsetenv("RUMMY_CATALOGUE_APP");
    EXPECT_EQ(queries(), (std::vector<std::string>{"id=doc%207%26x&apId=12&rf=1",
                                                   "id=doc%207%26x&apId=12&tId=1"}));
}

TEST_F(Catalogue, OfflineAtStartOnlineAfterTwelveSecondsStartsTheRequestsOnce) {
    rummy::platform::setNetworkFake(false);
    serve(body(Json::array({entry("First", "com.a.first", "http://x/1")})), body(Json::array()));
    MoreGamesDataManager* m = fresh();
    const double t0 = eng::Time::time();
    // Twelve seconds falls between two checks, so the network comes back while the manager is
    // waiting and is noticed at the next check, not at once.
    stepTo(t0, 12);
    EXPECT_FALSE(m->isNetAvialable);
    EXPECT_EQ(server.requests().size(), 0u);

    rummy::platform::setNetworkFake(true);
    double seenAt = -1;
    // The limit of 20 s ends the loop if the flag never rises; seenAt then stays at -1 and the
    // comparison below fails instead of the test hanging.
    while (seenAt < 0 && eng::Time::time() - t0 < 20) {
        engine.step(1.f / 60);
        if (m->isNetAvialable) seenAt = eng::Time::time() - t0;
    }
    // The checks came at 0, 5 and 10 s (each a frame after the last); the next one sees it.
    EXPECT_NEAR(seenAt, 15, 0.1);
    settle(2);
    stepTo(t0, 60);  // eight more re-check periods
    // A re-check that sent the requests again would show here as repeated queries.
    EXPECT_EQ(queries(),
              (std::vector<std::string>{"id=rummy&apId=1&rf=1", "id=rummy&apId=1&tId=1"}));
    EXPECT_EQ(m->moreApps.size(), 1u);
}

TEST_F(Catalogue, TheGateWaitsOnGameTime) {
    // While the quit panel holds the game's time at 0, an offline device is not asked again.
    rummy::platform::setNetworkFake(false);
    serve(body(Json::array()), body(Json::array()));
    MoreGamesDataManager* m = fresh();
    // This frame lets the first check run while the device is offline. Without it the first check
    // would already find the network, and the wait would not be tested.
    engine.step(1.f / 60);
    rummy::platform::setNetworkFake(true);
    eng::Time::setTimeScale(0);
    // At a time scale of 1 these 600 frames would be 10 s, enough for two checks.
    for (int i = 0; i < 600; ++i) engine.step(1.f / 60);
    EXPECT_FALSE(m->isNetAvialable);
    // The scale has to be back at 1 before stepTo, which counts game time and would never return
    // while that stands still.
    eng::Time::setTimeScale(1);
    stepTo(eng::Time::time(), 5.1);
    EXPECT_TRUE(m->isNetAvialable);
    settle(2);
}

// The loading scene's call, in scenes of its own: one manager for the run whatever is loaded.
void loadingStandIn(eng::Node& root) {
    // Runs at each load of the scene, so it also asks for a manager while an earlier one is alive;
    // the test below expects that one to stay.
    rummy::addMoreGamesDataManager(root);
}

TEST_F(Catalogue, OneManagerLivesThroughSceneLoadsAndASecondRemovesItself) {
    serve(body(Json::array()), body(Json::array()));
    engine.registerScene("Loading", loadingStandIn);
    engine.registerScene("Menu", [](eng::Node& root) { root.addChild("Menu"); });
    engine.loadSceneNow("Loading");
    MoreGamesDataManager* first = MoreGamesDataManager::Instance;
    ASSERT_NE(first, nullptr);
    settle(2);
    // Menu does not ask for a manager and Loading does, so the manager must outlive a scene that
    // knows nothing of it and must not be doubled by one that asks again.
    for (const char* scene : {"Menu", "Loading", "Menu", "Loading"}) {
        SCOPED_TRACE(scene);
        engine.loadSceneNow(scene);
        for (int i = 0; i < 3; ++i) engine.step(1.f / 60);
        EXPECT_EQ(MoreGamesDataManager::Instance, first);
        EXPECT_EQ(engine.findPath(MoreGamesDataManager::kObjectName), &first->node());
    }
    // One made anyway (a scene that forgets to ask) takes its own object away and sends nothing.
    eng::Node* second = engine.sceneRoot().addChild(MoreGamesDataManager::kObjectName);
    second->add<MoreGamesDataManager>();
    // The second object is destroyed during the frames below, after which the raw pointer must not
    // be used; the NodeRef reads as null instead.
    eng::NodeRef gone(second);
    for (int i = 0; i < 600; ++i) engine.step(1.f / 60);
    EXPECT_EQ(gone.get(), nullptr);
    EXPECT_EQ(MoreGamesDataManager::Instance, first);
    EXPECT_EQ(server.requests().size(), 2u) << "the requests of the run, once";
    // Counted under both roots, since an object that outlives scene loads need not hang under the
    // scene's own root.
    size_t named = 0;
    for (eng::Node* root : {&engine.sceneRoot(), &engine.persistentRoot()})
        for (const auto& child : root->children())
            named += child->name() == MoreGamesDataManager::kObjectName;
    EXPECT_EQ(named, 1u);
}

TEST_F(Catalogue, NoEndpointSetAsksForNothing) {
    unsetenv("RUMMY_CATALOGUE_URL");
    rummy::platform::WebSettings::reload();
    // Zero requests are asked for because settle would otherwise wait for two that never come.
    auto& m = run(body(Json::array({entry("A", "com.a.b", "http://x")})), body(Json::array()), 0);
    EXPECT_EQ(server.requests().size(), 0u);
    EXPECT_TRUE(m.moreApps.empty());
    EXPECT_FALSE(saved());
}

TEST_F(Catalogue, OwnPackageIsLeftOutOfTheEntriesButSaved) {
    const std::string icon = server.url("/icon.png");
    // The own package stands in the middle on purpose: if slots followed row numbers, Third would
    // land in slot 2 and leave slot 1 empty. It is expected in slot 1.
    Json rows = Json::array({entry("First", "com.a.first", icon), entry("Rummy", kOwn, icon),
                             entry("Third", "com.a.third", icon)});
    auto& m = run(body(rows), body(Json::array()));
    // Decoded off the main thread, handed over one a frame.
    EXPECT_TRUE(
        stepUntil([&] { return m.appIcons.size() == 2 && m.appIcons[0] && m.appIcons[1]; }));
    EXPECT_EQ(m.moreApps, (std::vector<MoreAppsGameData>{{"First", "com.a.first", icon},
                                                         {"Third", "com.a.third", icon}}));
    ASSERT_EQ(m.appIcons.size(), 2u);
    EXPECT_TRUE(m.appIcons[0] && m.appIcons[1]) << "slots numbered without a gap, both loaded";
    // Json is the ordered variant, so this comparison also covers the order of the members in each
    // row.
    EXPECT_EQ(saved(), rows) << "the saved list keeps every element";
    EXPECT_TRUE(fs::exists(catalogue::iconCacheFile("First")));
    // One download for each kept entry, even though both name the same address, and none for the
    // own package.
    EXPECT_EQ(server.requestCount("/icon.png"), 2u);
}

// The saved list is the answer as it came: members in their order, unknown ones kept.
TEST_F(Catalogue, TheSavedListKeepsTheMembersOrderAndEveryMember) {
    // Written by hand because the comparison below is on the file's bytes: the second object has
    // its members in another order than the first, and a sorted, dropped or re-spaced member would
    // make the test fail.
    const std::string rows =
        R"([{"Package Name":"com.a.first","App Name":"First","Image":"http://x/1",)"
        R"("Zeta":{"z":1,"a":[2,"b"]},"Alpha":null},{"Image":"http://x/2","App Name":"Second",)"
        R"("Package Name":"com.a.second"}])";
    run(R"({"records":)" + rows + "}", body(Json::array()));
    EXPECT_EQ(testsupport::readFile(rummy::StorageUtilities::StorageHandler::FilePath(
                  MoreGamesDataManager::kSavedFile)),
              rows);
}

TEST_F(Catalogue, AnElementMissingAMemberStopsTheSetupThere) {
    // The middle row has no "Package Name". First is kept, the setup stops at the second row, and
    // Third is not reached although it is complete, which leaves one entry.
    Json rows = Json::array({entry("First", "com.a.first", "http://x/1"),
                             {{"App Name", "NoPackage"}, {"Image", "http://x/2"}},
                             entry("Third", "com.a.third", "http://x/3")});
    auto& m = run(body(rows), body(Json::array()));
    EXPECT_EQ(m.moreApps.size(), 1u);
    EXPECT_TRUE(m.appIcons.empty()) << "no picture slots for an incomplete answer";
    EXPECT_EQ(saved(), rows);
}

TEST_F(Catalogue, AdSwitchFollowsTheLastCompleteElement) {
    struct Case {
        Json rows;
        bool before, after;
    } cases[] = {
        {Json::array({adRow(1), adRow(0)}), true, false},
        {Json::array({adRow(0), adRow(1)}), false, true},
        {Json::array({adRow("1")}), false, true},
        {Json::array({adRow(2)}), true, false},
        {Json::array({adRow(1), adRow("one")}), false, true},      // stops at "one"
        {Json::array({adRow(0), Json{{"Ads", 1}}}), true, false},  // stops at the short one
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.dump());
        // In each case the switch starts at the opposite of the expected value, so a pass means
        // that the answer changed it. For the rows 1 and "one" it goes from off to on at the first
        // row, and the second leaves it on.
        rummy::Admanager::Instance->Adsenabled = c.before;
        serve(body(Json::array()), body(c.rows));
        // The server goes on counting from case to case, so each one waits for two requests more
        // than were seen before it.
        const size_t seen = server.requestCount("/exec");
        fresh();
        settle(seen + 2);
        EXPECT_EQ(rummy::Admanager::Instance->Adsenabled, c.after);
    }
}

TEST_F(Catalogue, AnswersOfTheWrongShapeChangeNothing) {
    // A first good answer, then each bad one: the entries, the switch and the file stay.
    Json rows = Json::array({entry("First", "com.a.first", server.url("/none.png"))});
    // This run leaves the saved file that each bad answer below must not replace.
    run(body(rows), body(Json::array({adRow(1)})));
    // The last two are well-formed JSON: an empty list padded with 1 << 21 = 2,097,152 spaces, and
    // arrays nested 100,000 deep. Taking either one would overwrite the saved rows, so the check
    // of saved() is the one that tells.
    for (const std::string bad :
         {std::string("[1,2]"), std::string("{\"records\":{}}"), std::string("{\"other\":[]}"),
          std::string("not json"), std::string("{\"records\":[") + std::string(1 << 21, ' ') + "]}",
          "{\"records\":" + std::string(100000, '[') + std::string(100000, ']') + "}"}) {
        SCOPED_TRACE(bad.substr(0, 20));
        rummy::Admanager::Instance->Adsenabled = true;
        const size_t seen = server.requestCount("/exec");
        // The bad text answers both queries, so the game list and the advertising list are tried
        // with it in the same pass.
        server.handle("/exec", [bad](const rummy::testing::Seen&) { return Reply::json(bad); });
        auto* m = fresh();
        settle(seen + 2);
        // The manager is new in each pass and the saved file still holds a row, so this also shows
        // that entries are not filled in from that file.
        EXPECT_TRUE(m->moreApps.empty());
        EXPECT_TRUE(rummy::Admanager::Instance->Adsenabled);
        EXPECT_EQ(saved(), rows);
    }
}

TEST_F(Catalogue, HostileAppNameStaysInsideTheCacheFolder) {
    testsupport::TempDir outer;
    // The cache lies two folders below outer, so a file written to "../../x" from there would land
    // in outer itself, where the walk below finds it.
    const std::string inner = outer.path() + "/data/cache";
    fs::create_directories(inner);
    eng::Paths::setDataDir(inner);
    const std::string icon = server.url("/icon.png");
    auto& m = run(
        body(Json::array({entry("../../x", "com.a.b", icon), entry("/tmp/y", "com.a.c", icon)})),
        body(Json::array()));
    EXPECT_TRUE(
        stepUntil([&] { return m.appIcons.size() == 2 && m.appIcons[0] && m.appIcons[1]; }));
    size_t inside = 0;
    for (const auto& e : fs::recursive_directory_iterator(outer.path()))
        if (e.is_regular_file()) {
            EXPECT_EQ(e.path().parent_path(), fs::path(inner)) << e.path();
            ++inside;
        }
    // A file written to /tmp would be outside the walk; it is the count that would come out short.
    // The count would also fall to 2 if both names shared one cache file.
    EXPECT_EQ(inside, 3u) << "two icons and the saved list";
    EXPECT_NE(catalogue::iconCacheFile("../../x"), catalogue::iconCacheFile("/tmp/y"));
}

// Decoding never holds a frame: with the decoder held on a latch the frames go on and no icon
// shows; let go, the icons are handed over one a frame.
TEST_F(Catalogue, IconsAreDecodedOffTheMainThreadAndHandedOverOneAFrame) {
    std::mutex m;
    std::condition_variable cv;
    bool open = false;
    int waiting = 0;
    // The decoder runs on the worker threads, so waiting and open are touched only under m while
    // it is installed.
    eng::ImageWorker::setDecoder([&](const eng::ImageWorker::Job& job, std::string* error) {
        {
            std::unique_lock lock(m);
            ++waiting;
            cv.notify_all();
            // The condition is tested before sleeping, so a picture that reaches this point after
            // the latch is open passes straight through.
            cv.wait(lock, [&] { return open; });
        }
        // Once let go, the picture is really decoded, from memory when the job has no path and
        // otherwise from the file, with the job's own limits.
        return job.path.empty() ? eng::decodeImage(job.bytes, error, job.limits)
                                : eng::loadImageFile(job.path, error, job.limits);
    });
    const std::string icon = server.url("/icon.png");
    Json rows = Json::array();
    for (int i = 0; i < 4; ++i)
        rows.push_back(entry("App" + std::to_string(i), "com.a.app" + std::to_string(i), icon));
    auto& mgr = run(body(rows), body(Json::array()));
    ASSERT_TRUE(stepUntil([&] {
        std::lock_guard lock(m);
        return waiting == 2;  // both workers hold a picture
    }));
    for (int i = 0; i < 120; ++i) engine.step(1.f / 60);  // two seconds of frames go on
    EXPECT_TRUE(std::none_of(mgr.appIcons.begin(), mgr.appIcons.end(),
                             [](const auto& s) { return s.has_value(); }));
    {
        // Set under the mutex, so that a worker between its test of open and its sleep cannot miss
        // the wake-up.
        std::lock_guard lock(m);
        open = true;
    }
    cv.notify_all();
    size_t before = 0;
    ASSERT_TRUE(stepUntil([&] {
        const size_t now = size_t(std::count_if(mgr.appIcons.begin(), mgr.appIcons.end(),
                                                [](const auto& s) { return s.has_value(); }));
        // Each call compares with the count of the call before: 0, 1, 1, 2, 3, 4 passes, while a
        // jump from 0 to 2 fails.
        EXPECT_LE(now, before + 1) << "more than one icon in a frame";
        before = now;
        return now == 4;
    }));
    // The decoder refers to locals of this test, so it is taken out before they go out of scope.
    eng::ImageWorker::setDecoder({});
}

// Icons made to keep a decoder busy are refused by the budget; the others still come.
TEST_F(Catalogue, HostileIconsAreRefusedAndHoldBackNoOther) {
    const std::string fixtures = std::string(RUMMY_TEST_DIR) + "/fixtures/pictures/";
    server.reply("/extra.png",
                 Reply::bytes(testsupport::readFile(fixtures + "extra_zlib.png"), "image/png"));
    std::string jpeg = testsupport::readFile(fixtures + "progressive_1024.jpg");
    // The bytes ff da open a scan in a JPEG. Searching from two bytes past the first marker finds
    // the second one.
    const size_t second = jpeg.find("\xff\xda", jpeg.find("\xff\xda") + 2);
    const size_t third = jpeg.find("\xff\xda", second + 2);
    const std::string scan = jpeg.substr(second, third - second);
    // Each copy of the second scan goes in just before the third, so the offset stays right for
    // all 500. The log line below counts 510, the file's own 10 and these.
    for (int k = 0; k < 500; ++k) jpeg.insert(third, scan);
    server.reply("/scans.jpg", Reply::bytes(jpeg, "image/jpeg"));
    const std::string icon = server.url("/icon.png");
    eng::Log::Capture log;
    auto& m = run(body(Json::array({entry("Extra", "com.a.extra", server.url("/extra.png")),
                                    entry("Scans", "com.a.scans", server.url("/scans.jpg")),
                                    entry("Fine", "com.a.fine", icon)})),
                  body(Json::array()));
    // A refused icon never fills its slot, so only busy() at 0 tells that the first two have been
    // dealt with.
    ASSERT_TRUE(
        stepUntil([&] { return m.appIcons.size() == 3 && m.appIcons[2] && m.icons.busy() == 0; }));
    EXPECT_FALSE(m.appIcons[0]);
    EXPECT_FALSE(m.appIcons[1]);
    EXPECT_EQ(log.count("more compressed data than the picture holds"), 1);
    EXPECT_EQ(log.count("510 scans (at most 64)"), 1);
    EXPECT_FALSE(fs::exists(catalogue::iconCacheFile("Extra")));
}

// A long catalogue keeps its first kMaxEntries entries and fetches the icons of the first two
// pages only; more come as pages are shown, each kept at the size shown, and no more than
// CatalogueIcons::kMaxKept at once.
TEST_F(Catalogue, EntriesAreCappedAndIconsFetchedForThePagesShown) {
    server.reply("/big.png", Reply::bytes(
                                 [&] {
                                     testsupport::TempDir t;
                                     EXPECT_TRUE(eng::savePng(testsupport::gradient(1000, 600),
                                                              t.file("b.png"), nullptr));
                                     return testsupport::readFile(t.file("b.png"));
                                 }(),
                                 "image/png"));
    // All rows share one address but have names of their own, and so cache files of their own; the
    // request count of /big.png is therefore the number of icons downloaded.
    Json rows = Json::array();
    for (size_t i = 0; i < MoreGamesDataManager::kMaxEntries + 30; ++i)
        rows.push_back(entry("Game " + std::to_string(i), "com.a.g" + std::to_string(i),
                             server.url("/big.png")));
    auto& mgr = run(body(rows), body(Json::array()));
    const auto loaded = [&] {
        return size_t(std::count_if(mgr.appIcons.begin(), mgr.appIcons.end(),
                                    [](const auto& s) { return s.has_value(); }));
    };
    ASSERT_TRUE(stepUntil([&] { return loaded() == MoreGamesDataManager::kIconsAhead; }));
    EXPECT_EQ(mgr.moreApps.size(), MoreGamesDataManager::kMaxEntries);
    EXPECT_EQ(server.requestCount("/big.png"), MoreGamesDataManager::kIconsAhead);
    for (const auto& slot : mgr.appIcons)
        if (slot) {
            EXPECT_EQ(slot->width, rummy::CatalogueIcons::kPixels);
            // The 1000 x 600 picture keeps its shape: the width becomes kPixels and the height
            // three fifths of that, in whole numbers.
            EXPECT_EQ(slot->height, rummy::CatalogueIcons::kPixels * 600 / 1000);
        }
    // Pages further on: their icons come (from the server once, then the cache), the far ones go.
    for (size_t first = 8; first + 8 <= MoreGamesDataManager::kMaxEntries; first += 8) {
        mgr.icons.want(first, 8);
        ASSERT_TRUE(stepUntil([&] {
            for (size_t i = first; i < first + 8; ++i)
                if (!mgr.appIcons[i]) return false;
            return true;
        })) << first;
        EXPECT_LE(loaded(), rummy::CatalogueIcons::kMaxKept);
    }
    // The total is reached only if the pages of 8 run up to the last entry; with a kMaxEntries
    // that is no multiple of 8, this loop would never ask for the tail.
    EXPECT_EQ(server.requestCount("/big.png"), MoreGamesDataManager::kMaxEntries);
    mgr.icons.want(0, 8);  // back to the start: read from the cache, nothing downloaded
    ASSERT_TRUE(stepUntil([&] { return mgr.appIcons[0] && mgr.appIcons[7]; }));
    EXPECT_EQ(server.requestCount("/big.png"), MoreGamesDataManager::kMaxEntries);
}

TEST(CatalogueText, ReadsTextAndIntegersAsTheCatalogueWritesThem) {
    // "bad" and "f" guard against half-read numbers: "1x" must not become 1, nor 1.5 be cut to 1.
    // The last check below passes an array, which has no members, and expects an empty result
    // instead of an exception.
    const Json e = {{"s", "abc"},  {"n", 42},  {"d", "17"},          {"neg", "-3"},
                    {"bad", "1x"}, {"f", 1.5}, {"o", Json::object()}};
    EXPECT_EQ(catalogue::text(e, "s"), "abc");
    EXPECT_EQ(catalogue::text(e, "n"), "42");
    EXPECT_EQ(catalogue::text(e, "o"), std::nullopt);
    EXPECT_EQ(catalogue::text(e, "missing"), std::nullopt);
    EXPECT_EQ(catalogue::integer(e, "n"), 42);
    EXPECT_EQ(catalogue::integer(e, "d"), 17);
    EXPECT_EQ(catalogue::integer(e, "neg"), -3);
    EXPECT_EQ(catalogue::integer(e, "bad"), std::nullopt);
    EXPECT_EQ(catalogue::integer(e, "f"), std::nullopt);
    EXPECT_EQ(catalogue::integer(Json::array(), "n"), std::nullopt);
}

TEST(CatalogueText, OnlyPackageIdentifiersBecomeStoreAddresses) {
    EXPECT_EQ(catalogue::storeAddressOf("com.studio.game_2"),
              "market://details?id=com.studio.game_2");
    // In turn: nothing, a single part, an empty part, a leading dot, a part that starts with a
    // digit, and three with a character that would alter the address or does not belong in an
    // identifier.
    for (const char* bad : {"", "game", "com..game", ".com.game", "com.2game", "com.game&x=1",
                            "com.game/../x", "com.game "})
        EXPECT_EQ(catalogue::storeAddressOf(bad), std::nullopt) << bad;
    EXPECT_TRUE(catalogue::isIconAddress("https://cdn.example/i.png"));
    for (const char* bad : {"file:///etc/passwd", "ftp://x/i.png", "javascript:x", ""})
        EXPECT_FALSE(catalogue::isIconAddress(bad)) << bad;
}

}  // namespace
