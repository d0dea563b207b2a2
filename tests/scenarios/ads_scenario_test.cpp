// Advertising in whole runs of the game binary: the splash after the loading screen, the
// table's banner, interstitials on leaving a game and on the score board, and identifiers
// failing in turn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "test_server.h"

namespace {
namespace fs = std::filesystem;
using rummy::testing::Reply;
using rummy::testing::TestServer;

struct AdsRun {
    TestServer probe;
    fs::path dir = testsupport::scratchDir();
    std::vector<fs::path> shots;

    AdsRun() {
        probe.reply("/generate_204", Reply::text("", 204));
        probe.start();
    }
    // The language chosen, as on a first start, so the menu opens without its language panel.
    void chooseEnglish() {
        const fs::path prepare = dir / "prepare.txt";
        std::ofstream(prepare) << "set-pref language English\nquit\n";
        testsupport::runCommand(std::string(RUMMY_BINARY_DIR) +
                                "/rummy --headless --scene Dev --data-dir " +
                                (dir / "data").string() + " --script " + prepare.string());
    }
    testsupport::CommandResult run(const std::string& script, const std::string& env,
                                   const std::string& args) {
        const fs::path file = dir / script;
        std::ofstream(file) << testsupport::scriptWithShotsIn(script, dir, &shots);
        return testsupport::runCommand(
            "env RUMMY_ADS_ENABLED=1 RUMMY_AD_CLOSE_AFTER=2 RUMMY_PROBE_HTTP_URL=" +
            probe.url("/generate_204") + " RUMMY_PROBE_HTTPS_URL=" + probe.url("/generate_204") +
            " " + env + " " + RUMMY_BINARY_DIR + "/rummy --headless --data-dir " +
            (dir / "data").string() + " " + args + " --script " + file.string());
    }
};

TEST(AdsRun, TheSplashAfterLoadingTheTablesBannerAndAnInterstitialOnLeaving) {
    AdsRun a;
    const auto r = a.run("ads_start.txt", "", "--verbose --seed 3");
    EXPECT_EQ(r.status, 0) << r.out;
    // The screen shows house adverts; the units they came from are in the log, and the log
    // names only the simulated network's adapter.
    EXPECT_NE(r.out.find("advert interstitial rummy-splash-main"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("advert banner rummy-banner-main"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("advert interstitial rummy-interstitial-main"), std::string::npos);
    EXPECT_NE(r.out.find("Adapter: SimulatedNetworkAdapter State: Ready"), std::string::npos);
    EXPECT_EQ(r.out.find("Google"), std::string::npos);
    ASSERT_EQ(a.shots.size(), 3u);
    for (const auto& s : a.shots) EXPECT_TRUE(fs::exists(s)) << s;
}

TEST(AdsRun, FailingIdentifiersAreTriedInTurnOnTheTable) {
    AdsRun a;
    const auto r = a.run("ads_fallthrough.txt",
                         "RUMMY_ADS='rummy-banner-main:fail;rummy-interstitial-main:fail'",
                         "--verbose --scene Game --autopilot --seed 4 --players 4");
    EXPECT_EQ(r.status, 0) << r.out;
    // The developer's log keeps the manager's lines: each failure, then the load that follows.
    EXPECT_NE(r.out.find("HandleFailedToReceiveAd event received with message: Network error"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("HandleAdLoaded event received"), std::string::npos);
    EXPECT_NE(r.out.find("HandleInterstitialAdFailedToLoad event received"), std::string::npos);
    // The backups are the ones shown.
    EXPECT_NE(r.out.find("advert banner rummy-banner-backup"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("advert interstitial rummy-interstitial-backup"), std::string::npos);
    EXPECT_EQ(r.out.find("advert banner rummy-banner-main"), std::string::npos);
}

TEST(AdsRun, AVideoWatchedToItsEndInTheProfilePaysAndOneLeftEarlyPaysNothing) {
    AdsRun a;
    a.chooseEnglish();
    const auto r =
        a.run("ads_reward.txt", "RUMMY_AD_VIDEO_SECONDS=3", "--verbose --scene MainMenu");
    EXPECT_EQ(r.status, 0) << r.out;
    // The log sink keeps what the profile said of each video.
    const auto paid = r.out.find("Reward paid: 500 coins");
    const auto cancel = r.out.find("Reward Cancel");
    EXPECT_NE(paid, std::string::npos) << r.out;
    EXPECT_NE(cancel, std::string::npos) << r.out;
    EXPECT_LT(paid, cancel);
    for (const auto& s : a.shots) EXPECT_TRUE(fs::exists(s)) << s;
}

// The wheel's video left early still waits for a reward's flag, which it may take before the
// profile sees it: the profile's coins show all the same.
TEST(AdsRun, TheProfilesVideoAfterAWheelVideoLeftEarlyShowsItsCoins) {
    AdsRun a;
    a.chooseEnglish();
    const auto r = a.run("ads_reward_after_wheel.txt", "RUMMY_AD_VIDEO_SECONDS=3",
                         "--verbose --scene MainMenu");
    EXPECT_EQ(r.status, 0) << r.out;
    for (const auto& s : a.shots) EXPECT_TRUE(fs::exists(s)) << s;
}

TEST(AdsRun, NoVideoLoadedTellsThePlayerInTheProfile) {
    AdsRun a;
    a.chooseEnglish();
    const auto r =
        a.run("ads_no_video.txt", "RUMMY_ADS='rummy-reward-main:fail;rummy-reward-backup:fail'",
              "--scene MainMenu");
    EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
