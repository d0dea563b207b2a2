// The advertising manager on a simulated network: falling through identifier lists, showing,
// closing and paying, the callbacks it keeps and the ones it drops.
#include "services/admanager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../support/scoped_env.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "platform/web_settings.h"

using namespace rummy;
using platform::AdNetwork;
using platform::AdNetworkSettings;

namespace {

// Drives the manager and a simulated network through time stepped by hand, and reads the result
// from both sides: the loads the network started and the ad it shows, and the manager's own
// indexes, flags and handles. Most tests mark identifiers as failing, call create() or start(),
// then let time pass so that answers arrive. What a load or a close leads to is seen only after
// such a step, so a check straight after a call covers its immediate effect alone. Messages to the
// player are counted among the direct children of the scene root.
int toastsSaying(eng::Engine& e, const std::string& text) {
    int n = 0;
    for (auto& c : e.sceneRoot().children())
        if (c->name() == "Message")
            if (auto* l = c->getInChildren<eng::Label>(); l && l->text() == text) ++n;
    return n;
}

// The manager holds a pointer to the network, so net is declared before ads and outlives it.
// Requests start only when a test calls for them; the constructor just sets delays and identifier
// lists.
struct AdmanagerTest : ::testing::Test {
    // The probe goes to a closed local port: no test reaches the internet.
    testsupport::ScopedEnv probe{"RUMMY_PROBE_HTTP_URL", "http://127.0.0.1:1/"};
    eng::Engine engine;
    AdNetwork net;
    Admanager ads{&net};
    eng::Log::Capture log;

    AdmanagerTest() {
        // Members are built before this body runs, so the probe's variable is already set when the
        // settings are read again.
        platform::WebSettings::reload();
        Admanager::keepLog = true;
        Admanager::_isNetAvailable = true;
        net.settings().defaults.loadSeconds = 0.5f;
        net.settings().closeAfterSeconds = 2;
        net.settings().videoSeconds = 3;
        ads.banner_id = {"b1", "b2", "b3"};
        ads.interstitial_id = {"i1", "i2"};
        ads.splash_interstitial_id = {"s1"};
        ads.rewareded_id = {"r1", "r2"};
    }
    // keepLog and _isNetAvailable are static and outlive the fixture, so they are put back for
    // whichever test runs next.
    ~AdmanagerTest() override {
        Admanager::keepLog = false;
        Admanager::_isNetAvailable = true;
        platform::WebSettings::reload();
    }
    void fail(const std::string& unit) { net.settings().units[unit].failLoad = true; }
    // Network time and engine frames pass together, `seconds` in steps of 0.1.
    void pass(float seconds) {
        // Adding a half rounds to the nearest step: 0.6 s gives 6.5, cut to 6 steps, even if the
        // float product falls a little short of 6.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5f); ++i) {
            net.pump(0.1f);
            engine.step(0.1f);
        }
    }
    const std::vector<std::string>& loads() const { return net.loadsStarted(); }
};

TEST_F(AdmanagerTest, CreationRequestsTheSplashAndTheStartTheOtherFullScreenKindsEvenWithAdsOff) {
    ads.Adsenabled = false;
    ads.create();
    EXPECT_EQ(loads(), std::vector<std::string>{"s1"});
    ads.start();  // no check has answered yet: the internet counts as there
    EXPECT_EQ(loads(), (std::vector<std::string>{"s1", "i1", "r1"}));
    EXPECT_FALSE(net.isLoaded(ads._interstitialAd));  // notifications come later
    pass(0.6f);
    EXPECT_TRUE(net.isLoaded(ads._interstitialAd));
    EXPECT_TRUE(net.isLoaded(ads._rewardedAd));
    EXPECT_TRUE(net.isLoaded(ads._splashInterstitialAd));
    EXPECT_EQ(log.count("Adapter: SimulatedNetworkAdapter State: Ready"), 1);  // only ours
}

// The probe of creation is refused at once (a closed port answers within a frame), and its
// answer is in before start() reads: start() still asks for both, as its first read answers
// what was known at creation, and only later reads see the refusal.
TEST_F(AdmanagerTest, ARefusalThatComesBackBeforeTheStartStillLetsTheStartRequestBoth) {
    ads.create();
    // The refusal comes from a real socket, which simulated time does not hurry. The loop ends as
    // soon as the flag drops and sleeps 500 times 10 ms, five seconds, at the most.
    for (int i = 0; i < 500 && Admanager::_isNetAvailable; ++i) {  // real time for the refusal
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.step(1.f / 60);
    }
    ASSERT_FALSE(Admanager::_isNetAvailable) << "the probe's refusal has been handed over";
    ads.start();
    EXPECT_EQ(loads(), (std::vector<std::string>{"s1", "i1", "r1"}));
    EXPECT_FALSE(ads.isInternetAvailabel());
}

TEST_F(AdmanagerTest, FailingIdentifiersAreTriedInTurnAndASuccessGoesBackToTheFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> list;
        std::vector<std::string> failing;
        float seconds;
        std::vector<std::string> expected;
    };
    // A load takes 0.5 s and a failure starts the next one. In the second case requests start at
    // 0, 0.5, 1, 1.5 and 2 s, five within 2.4 s; in the third at 0, 0.5 and 1 s, three within 1.4
    // s. In the first, b3 loads at 1.5 s and nothing follows it.
    const std::vector<Case> cases = {
        {"first two fail", {"b1", "b2", "b3"}, {"b1", "b2"}, 2, {"b1", "b2", "b3"}},
        {"all fail: round and round",
         {"b1", "b2"},
         {"b1", "b2"},
         2.4f,
         {"b1", "b2", "b1", "b2", "b1"}},
        {"one identifier that fails", {"b1"}, {"b1"}, 1.4f, {"b1", "b1", "b1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A network and manager of its own for each case, so neither the index nor the list of
        // loads carries over.
        AdNetwork network;
        network.settings().defaults.loadSeconds = 0.5f;
        for (const auto& u : c.failing) network.settings().units[u].failLoad = true;
        Admanager m(&network);
        m.banner_id = c.list;
        m.RequestBanner();
        for (int i = 0; i < static_cast<int>(c.seconds * 10 + 0.5f); ++i) network.pump(0.1f);
        EXPECT_EQ(network.loadsStarted(), c.expected);
        EXPECT_EQ(network.liveAds(), 1u);  // one request in flight, the failed ones destroyed
    }
    // The third loads: back to the first for the next request.
    fail("b1");
    fail("b2");
    ads.bannerpos = Admanager::AdPosition::TopRight;
    ads.RequestBanner();
    pass(1.5f);
    // b1 fails at 0.5 s, b2 at 1 s and b3 loads at 1.5 s. The index is back at 0 while b3 is still
    // on show, which is why the next request names b1.
    EXPECT_EQ(ads._bannerIndex, 0);
    const auto shown = net.visibleBanner();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->unitId, "b3");
    EXPECT_EQ(shown->position, Admanager::AdPosition::TopRight);
    ads.RequestBanner();
    EXPECT_EQ(loads().back(), "b1");
}

TEST_F(AdmanagerTest, TheBannerHidesShowsAndGoesAndNothingHappensWithoutOne) {
    ads.HideBanner();
    ads.ShowBanner();
    ads.DestroyBanner();  // never created: nothing
    EXPECT_EQ(net.liveAds(), 0u);
    ads.RequestBanner();
    pass(0.5f);
    ASSERT_TRUE(net.visibleBanner());
    ads.HideBanner();
    EXPECT_FALSE(net.visibleBanner());
    ads.ShowBanner();
    EXPECT_TRUE(net.visibleBanner());
    ads.DestroyBanner();
    EXPECT_FALSE(net.visibleBanner());
    // A handle of 0 stands for no banner, the state the calls at the top of this test started
    // from.
    EXPECT_EQ(ads._bannerView, 0);
}

TEST_F(AdmanagerTest, AnInterstitialNotReadyDropsItsCallbackAndLoadsAgainFromTheFirst) {
    fail("i1");
    ads.start();
    pass(0.6f);  // i1 failed, i2 requested
    EXPECT_EQ(ads._interstitialIndex, 1);
    int ran = 0;
    // i2 is still loading here, so nothing can be shown: the manager logs it, resets the index and
    // asks for i1 instead of waiting for i2.
    ads.ShowInterstitial([&] { ++ran; });
    EXPECT_EQ(log.count(Admanager::kNotReady), 1);
    EXPECT_EQ(ads._interstitialIndex, 0);
    EXPECT_EQ(loads().back(), "i1");
    // Long enough for i1 to fail again and i2 to load after it; even with an ad ready, the old
    // callback must not run and nothing may open by itself.
    pass(3);
    EXPECT_EQ(ran, 0);  // dropped for good
    EXPECT_EQ(net.fullScreen(), nullptr);
}

TEST_F(AdmanagerTest, AShownInterstitialClosesAfterItsCountDownRunsTheCallbackAndLoadsAnother) {
    ads.start();
    pass(0.6f);
    int ran = 0;
    ads.ShowInterstitial([&] { ++ran; });
    ASSERT_NE(net.fullScreen(), nullptr);
    net.close();  // the close control is not there yet
    EXPECT_NE(net.fullScreen(), nullptr);
    // Matches closeAfterSeconds, after which the close control is there; the earlier close() had
    // no effect.
    pass(2);
    ASSERT_TRUE(net.canClose());
    // Counted before closing, so that the replacement request shows as exactly one more load.
    const size_t before = loads().size();
    net.close();
    EXPECT_EQ(ran, 0);  // the closed notice comes later
    pass(0.1f);
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(loads().size(), before + 1);
    EXPECT_EQ(loads().back(), "i1");
}

TEST_F(AdmanagerTest, AnInterstitialThatFailsToShowLoadsAgainWithoutItsCallback) {
    // The load itself succeeds and only the showing fails, so this takes a different path from an
    // interstitial that is not ready.
    net.settings().units["i1"].failShow = true;
    ads.start();
    pass(0.6f);
    int ran = 0;
    ads.ShowInterstitial([&] { ++ran; });
    pass(0.1f);
    EXPECT_EQ(log.count("HandleInterstitialAdFailedToShow"), 1);
    EXPECT_EQ(loads().back(), "i1");
    // Time for the replacement to load: its arrival must not bring the callback back.
    pass(1);
    EXPECT_EQ(ran, 0);
}

TEST_F(AdmanagerTest, TheSplashIsShownOnceAndNotRequestedAgainAfterItCloses) {
    ads.create();
    pass(0.6f);
    int ran = 0;
    ads.ShowSplashInterstitial([&] { ++ran; });
    pass(2);
    net.close();
    pass(0.1f);
    EXPECT_EQ(ran, 1);
    // The whole list is counted, so a second request at any point of the test would show,
    // including one made on closing.
    EXPECT_EQ(std::count(loads().begin(), loads().end(), "s1"), 1);
    EXPECT_FALSE(net.isLoaded(ads._splashInterstitialAd));
}

TEST_F(AdmanagerTest, ARewardedVideoRaisesTheFlagBeforeItClosesOnlyWhenWatchedToItsEnd) {
    ads.start();
    pass(0.6f);
    bool paidAtClose = false;
    int closes = 0;
    auto action = [&] {
        ++closes;
        // Reads the flag inside the callback, which proves the reward was raised before the close
        // was reported, not merely by the end of the step.
        paidAtClose = ads.isrewarded;
    };
    ads.ShowRewardedvideo(action);
    pass(3.1f);  // to its end
    net.close();
    pass(0.1f);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(paidAtClose);
    // The manager leaves the flag up, so whoever pays must lower it; otherwise the skipped video
    // below would read as watched.
    ads.isrewarded = false;  // the caller paid

    pass(0.6f);  // the next video has loaded
    ads.ShowRewardedvideo(action);
    // One second of a three-second video: closing is allowed, but no reward is raised.
    pass(1);
    net.close();  // left early
    pass(0.1f);
    EXPECT_EQ(closes, 2);
    EXPECT_FALSE(paidAtClose);
}

TEST_F(AdmanagerTest, ARewardNobodyPaidStaysRaisedThroughTheNextSkippedVideo) {
    ads.start();
    pass(0.6f);
    ads.ShowRewardedvideo(nullptr);  // a control with no action: nobody pays
    pass(3.1f);
    net.close();
    // Covers the closed notice and then the 0.5 s load of the next video, so that one is ready to
    // show.
    pass(0.7f);
    ASSERT_TRUE(ads.isrewarded);
    bool paid = false;
    // This video earns nothing; the callback sees the flag left from the first one, since showing
    // a video does not lower it.
    ads.ShowRewardedvideo([&] { paid = ads.isrewarded; });
    net.close();  // skipped at once
    pass(0.1f);
    EXPECT_TRUE(paid);
}

TEST_F(AdmanagerTest, NoVideoLoadedTellsThePlayerDropsTheCallbackAndLoadsFromTheFirst) {
    fail("r1");
    ads.start();
    pass(0.6f);  // r1 failed, r2 on its way
    EXPECT_EQ(ads._rewardedIndex, 1);
    int ran = 0;
    // Asked while r2 is still loading: the player is told at once, and the search starts over from
    // r1.
    ads.ShowRewardedvideo([&] { ++ran; });
    EXPECT_EQ(toastsSaying(engine, Admanager::kNoVideo), 1);
    EXPECT_EQ(ads._rewardedIndex, 0);
    EXPECT_EQ(loads().back(), "r1");
    // By now r1 has failed again and r2 has had time to load, yet the dropped callback stays
    // dropped.
    pass(2);
    EXPECT_EQ(ran, 0);
}

TEST_F(AdmanagerTest, AVideoThatFailsToShowTellsThePlayerAndLoadsAgain) {
    net.settings().units["r1"].failShow = true;
    ads.start();
    pass(0.6f);
    int ran = 0;
    ads.ShowRewardedvideo([&] { ++ran; });
    // The failure arrives as a notice from the network, so the message appears only after a step.
    pass(0.1f);
    EXPECT_EQ(toastsSaying(engine, Admanager::kNoVideo), 1);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(loads().back(), "r1");
}

TEST_F(AdmanagerTest, AnEmptyListIsNeverRequested) {
    ads.banner_id.clear();
    ads.rewareded_id.clear();
    ads.RequestBanner();
    ads.start();
    // Only the interstitial list still has an entry that start() can ask for; the splash belongs
    // to create(), which is not called here.
    EXPECT_EQ(loads(), std::vector<std::string>{"i1"});
}

TEST_F(AdmanagerTest, TheDormantManagerOnlyNotesWhatItIsAsked) {
    Admanager& d = Admanager::dormantManager();
    EXPECT_FALSE(d.Adsenabled);
    // The manager is reached by reference and shared, so calls noted earlier in the process are
    // cleared first.
    d.calls.clear();
    d.RequestBanner();
    d.ShowInterstitial([] {});
    EXPECT_EQ(d.calls, (std::vector<std::string>{"RequestBanner", "ShowInterstitial"}));
    EXPECT_EQ(net.liveAds(), 0u);
}

TEST(AdNetworkSettings, EntriesPerUnitAndForAll) {
    struct Case {
        const char* setting;
        bool ok;
        const char* unit;
        double fill;
        float delay;
        bool failLoad, failShow;
    };
    // The unit column is the one looked up, not always one the text names: b has no entry and
    // takes the one for all, while a:ok overrides it for a. A fill above 1, an unknown word and an
    // empty unit name are refused; the values in those rows are not compared.
    const Case cases[] = {
        {"a:fail", true, "a", 1, 0.5f, true, false},
        {"a:fill=0,delay=2", true, "a", 0, 2, false, false},
        {"*:showfail;a:ok", true, "b", 1, 0.5f, false, true},
        {"*:showfail;a:ok", true, "a", 1, 0.5f, false, false},
        {"a:fill=2", false, "a", 1, 0.5f, false, false},
        {"a:loud", false, "a", 1, 0.5f, false, false},
        {":fail", false, "a", 1, 0.5f, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        AdNetworkSettings s;
        std::string error;
        EXPECT_EQ(s.parse(c.setting, &error), c.ok) << error;
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        const auto& u = s.unit(c.unit);
        EXPECT_EQ(u.fill, c.fill);
        EXPECT_EQ(u.loadSeconds, c.delay);
        EXPECT_EQ(u.failLoad, c.failLoad);
        EXPECT_EQ(u.failShow, c.failShow);
    }
}

TEST(AdNetwork, AFillShareIsSpreadEvenlyOverTheLoads) {
    AdNetwork net;
    // The share is exact, not a matter of chance: ten loads at 0.5 must give five of each result.
    // With no load time, one pump answers each load before the next begins.
    net.settings().units["half"].fill = 0.5;
    net.settings().units["half"].loadSeconds = 0;
    int loaded = 0, failed = 0;
    const auto ad = net.create(platform::AdFormat::Interstitial, "half",
                               [&](platform::AdEvent e, const std::string&) {
                                   (e == platform::AdEvent::Loaded ? loaded : failed)++;
                               });
    for (int i = 0; i < 10; ++i) {
        net.load(ad);
        net.pump(0.1f);
    }
    EXPECT_EQ(loaded, 5);
    EXPECT_EQ(failed, 5);
}

}  // namespace
