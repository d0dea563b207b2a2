// The main menu run by the game binary, headless, one run after another on one data folder the
// way a player comes back to it: stakes saved across a restart, a fixed table refused one coin
// short, a game started from the chooser with its stake and seats, the back key twice to leave
// with and without a connection.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "../support/temp_dir.h"
#include "progress/wheel_prizes.h"
#include "rules/wheel_rules.h"
#include "test_server.h"

namespace {
namespace fs = std::filesystem;

class MenuRuns : public ::testing::Test {
  protected:
    // Runs tests/scripts/<script> with its /tmp/shots/ pictures saved in this test's folder.
    testsupport::CommandResult run(const std::string& script, const std::string& env = "",
                                   const std::string& args = "") {
        const std::string path = dir.file(script);
        std::ofstream(path) << testsupport::scriptWithShotsIn(script, dir.path());
        return testsupport::runCommand(
            env + RUMMY_BINARY_DIR "/rummy --headless --verbose --scene MainMenu --seed 5 " +
            args + " --data-dir " + dir.file("data") + " --script " + path);
    }
    testsupport::TempDir dir;
};

TEST_F(MenuRuns, StakesThroughTheirStepBoundariesAreKeptAcrossARestart) {
    for (const char* s : {"menu_prepare.txt", "menu_stakes.txt", "menu_stakes_again.txt"}) {
        const auto r = run(s);
        ASSERT_EQ(r.status, 0) << s << "\n" << r.out;
    }
    for (const char* shot : {"menu.png", "menu_stakes.png"}) {
        ASSERT_TRUE(fs::exists(dir.file(shot))) << shot;
        EXPECT_GT(fs::file_size(dir.file(shot)), 100000u) << shot;  // a whole menu
    }
}

TEST_F(MenuRuns, AFixedTableOneCoinShortIsRefused) {
    const auto r = run("menu_fixed_refused.txt");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("You Dont Have Enough Money To Play On This Table"), std::string::npos)
        << r.out;
}

TEST_F(MenuRuns, TheChooserStartsAGameAtItsStakeAndSeats) {
    for (const char* s : {"menu_prepare.txt", "menu_play_four.txt"}) {
        const auto r = run(s);
        ASSERT_EQ(r.status, 0) << s << "\n" << r.out;
    }
    EXPECT_TRUE(fs::exists(dir.file("menu_four_seats.png")));
}

TEST_F(MenuRuns, TheBackKeyTwiceQuitsWhenOnline) {
    rummy::testing::TestServer probe;
    ASSERT_GT(probe.start(), 0);
    probe.reply("/probe", rummy::testing::Reply::text("ok"));
    const auto r =
        run("menu_back_exit.txt", "env RUMMY_PROBE_HTTP_URL=" + probe.url("/probe") + " ");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_GE(probe.requestCount("/probe"), 1u);
    // It quit at the second release: the popup's picture was never taken.
    EXPECT_NE(r.out.find("DoExit"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir.file("menu_exit_popup.png")));
}

TEST_F(MenuRuns, TheBackKeyTwiceShowsTheExitPopupWhenOffline) {
    const auto r = run("menu_back_exit.txt",
                       "env RUMMY_PROBE_HTTP_URL=http://127.0.0.1:" +
                           std::to_string(rummy::testing::TestServer::refusedPort()) + "/ ");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("menu_exit_popup.png"))) << r.out;
}

// The themes shop: a face bought with exactly its price leaves 0 coins and joins its list, one
// coin short changes nothing, a free back applies at once, and the next game deals them.
TEST_F(MenuRuns, TheShopSellsAFaceForExactlyItsPriceAndTheTableShowsIt) {
    for (const char* s : {"shop_prepare.txt", "shop_buy.txt"}) {
        const auto r = run(s);
        ASSERT_EQ(r.status, 0) << s << "\n" << r.out;
    }
    for (const char* shot : {"shop.png", "shop_popup.png", "shop_table.png"})
        EXPECT_TRUE(fs::exists(dir.file(shot))) << shot;
}

}  // namespace

TEST_F(MenuRuns, AFreshChestFillsInItsFirstMinuteAndPaysFifty) {
    ASSERT_EQ(run("menu_english.txt").status, 0);
    // The minute of menu time at 7.5 times the speed: 8 frames a second, so every count-down
    // second still falls on a frame of its own (the stages' times have their own tests).
    const auto r = run("menu_chest.txt", "", "--speed 7.5");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("MagicChest paid 50"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("MagicChest paid 50", r.out.find("MagicChest paid 50") + 1),
              std::string::npos)
        << "paid twice\n"
        << r.out;
    EXPECT_TRUE(fs::exists(dir.file("chest_full.png")));
}

TEST_F(MenuRuns, AVideoBuysOneSpinThatPaysItsSectorOnce) {
    const auto r = run("menu_wheel.txt", "env RUMMY_ADS_ENABLED=1 RUMMY_AD_VIDEO_SECONDS=3 ");
    ASSERT_EQ(r.status, 0) << r.out;
    // The sector the wheel rests on is the one paid, once.
    int rest = 1, prize = -1, paid = -1;
    const auto at = r.out.find("Wheel rests at ");
    ASSERT_NE(at, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, "Wheel rests at %d, prize %d", &rest, &prize), 2);
    const auto paidAt = r.out.find("Wheel paid ");
    ASSERT_NE(paidAt, std::string::npos) << r.out;
    ASSERT_EQ(std::sscanf(r.out.c_str() + paidAt, "Wheel paid %d", &paid), 1);
    EXPECT_EQ(r.out.find("Wheel paid", paidAt + 1), std::string::npos) << "paid twice\n" << r.out;
    EXPECT_EQ(prize, rummy::WheelRules::prizeIndex(static_cast<float>(rest)));
    EXPECT_EQ(paid, rummy::wheelPrizes()[prize]);
    for (const char* shot : {"wheel_fresh.png", "wheel_mid.png", "wheel_rest.png"})
        EXPECT_TRUE(fs::exists(dir.file(shot))) << shot;
}

TEST_F(MenuRuns, TheChestCountsNoTimeWhileAGameIsPlayed) {
    for (const char* s : {"menu_english.txt", "menu_chest_resume.txt"}) {
        const auto r = run(s);
        ASSERT_EQ(r.status, 0) << s << "\n" << r.out;
    }
    EXPECT_TRUE(fs::exists(dir.file("chest_resumed.png")));
}

// How to play from its own buttons on the menu and at the table, the invitation from the menu
// and push messages in the menu and at the table, in English, Hindi and Gujarati; the run logs
// its registration token and each message's sender.
TEST_F(MenuRuns, HowToPlayTheInvitationAndPushMessagesAreReached) {
    const auto r = run("help_share_push.txt");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Received Reg Token:desktop-"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Received a new Message from:Marvique"), std::string::npos) << r.out;
    for (const char* shot :
         {"howto_menu_english.png", "share_english.png", "push_menu.png", "howto_menu_hindi.png",
          "howto_menu_gujarati.png", "howto_table_gujarati.png", "push_table.png"})
        EXPECT_TRUE(fs::exists(dir.file(shot))) << shot;
}

TEST_F(MenuRuns, TheMenuAndTheKeyMapByTabEnterAndEscape) {
    const auto r = run("menu_keys.txt");
    EXPECT_EQ(r.status, 0) << r.out;
}

// The guided game from the how-to-play page, played by tapping wherever its ring points, ends
// in a declaration that pays nothing and leaves no game log; from a first start, its offer
// opens it and Skip leaves it.
TEST_F(MenuRuns, TheGuidedGameFollowedByItsRingDeclaresAndCostsNothing) {
    const auto r = run("guided_game.txt");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fs::exists(fs::path(dir.file("data")) / "games"));
}

TEST_F(MenuRuns, TheGuidedGameOfferedOnAFirstStartAndSkipped) {
    const auto r = run("guided_first_start.txt");
    EXPECT_EQ(r.status, 0) << r.out;
}

// Best of 2 deals from MORE TABLES, played by the autopilot: the entry with the stored match,
// two deals, the result board and the prize once.
TEST_F(MenuRuns, ADealsMatchIsPlayedToItsResultBoard) {
    const auto r = run("variant_deals.txt", "", "--autopilot --speed 16");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* shot : {"variant_menu.png", "variant_deal1_board.png", "variant_result.png"})
        EXPECT_TRUE(fs::exists(dir.file(shot))) << shot;
}

// Pool 101 and 201 and best of 3, each stored at its last hand, and points with drop from the
// menu, played by the autopilot to the board that ends the match.
TEST_F(MenuRuns, EachVariantIsPlayedToItsResultBoard) {
    const struct {
        const char* script;
        const char* shot;
    } runs[] = {
        {"variant_pool101_result.txt", "variant_pool101_result.png"},
        {"variant_pool201_result.txt", "variant_pool201_result.png"},
        {"variant_deals3_result.txt", "variant_deals3_result.png"},
        {"variant_points_drop.txt", "variant_points_drop_board.png"},
    };
    for (const auto& c : runs) {
        fs::remove_all(dir.file("data"));
        const auto r = run(c.script, "", "--autopilot --speed 16");
        ASSERT_EQ(r.status, 0) << c.script << "\n" << r.out;
        EXPECT_TRUE(fs::exists(dir.file(c.shot))) << c.shot;
    }
}

// A pool player out with both opponents low is offered the rejoin at the highest score plus
// one, its caption carrying the entry, in each language; taking it pays and seats them back.
TEST_F(MenuRuns, APlayerWhoIsOutRejoinsForTheEntryAgain) {
    for (const char* language : {"English", "Hindi", "Gujarati"}) {
        fs::remove_all(dir.file("data"));
        std::string script = testsupport::scriptWithShotsIn("variant_rejoin.txt", dir.path());
        script.replace(script.find("language English"), 16, std::string("language ") + language);
        if (std::string(language) != "English")  // the texts checked below are the English ones
            script.erase(script.find("expect-text Game/RejoinPopup/Panel/Message"));
        const std::string path = dir.file("rejoin.txt");
        std::ofstream(path) << script;
        const auto r = testsupport::runCommand(
            RUMMY_BINARY_DIR "/rummy --headless --verbose --scene MainMenu --seed 5 --speed 16 "
            "--data-dir " + dir.file("data") + " --script " + path);
        ASSERT_EQ(r.status, 0) << language << "\n" << r.out;
        EXPECT_TRUE(fs::exists(dir.file("variant_rejoin.png"))) << language;
    }
}

// A stored pool match resumes at its hand with its scores; the player's drop, confirmed, counts
// 20 and the next hand's standing is stored.
TEST_F(MenuRuns, AStoredPoolMatchResumesAndThePlayerDrops) {
    const auto r = run("variant_pool_drop.txt", "", "--speed 4");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("variant_drop_confirm.png")));
    // The hand's log names its table and standing, holds the drop, and replays to the same end.
    const std::string log = dir.file("data") + "/games/game-000001.log";
    const auto replay = testsupport::runTool("replay " + log);
    EXPECT_EQ(replay.status, 0) << replay.out;
    EXPECT_NE(replay.out.find("\"same\":true"), std::string::npos) << replay.out;
}
