// The goals run by the game binary, headless, start after start on one data folder with the
// device clock set: the calendar over three days, a stake goal advanced by a won game and
// claimed once, and the daily quests drawn on a new day and kept for the rest of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "../support/run_command.h"
#include "../support/scratch.h"
#include "../support/temp_dir.h"
#include "engine/prefs.h"
#include "progress/goals_data.h"

namespace {
namespace fs = std::filesystem;

class GoalRuns : public ::testing::Test {
  protected:
    // Runs tests/scripts/<script> with its /tmp/shots/ pictures saved in this test's folder.
    testsupport::CommandResult run(const std::string& script, const std::string& options,
                                   const std::string& env = "") {
        const std::string path = dir.file(script);
        std::ofstream(path) << testsupport::scriptWithShotsIn(script, dir.path());
        return testsupport::runCommand(env + std::string(RUMMY_BINARY_DIR) + "/rummy --headless " +
                                       options + " --data-dir " + dir.file("data") + " --script " +
                                       path);
    }
    // The store of the runs, opened between them.
    std::string pref(const std::string& key) {
        eng::Prefs p(dir.file("data/prefs.sqlite"));
        return p.getString(key);
    }
    void setPrefs(const std::vector<std::pair<std::string, std::string>>& strings,
                  const std::vector<std::pair<std::string, int>>& ints = {}) {
        fs::create_directories(dir.file("data"));
        eng::Prefs p(dir.file("data/prefs.sqlite"));
        for (const auto& [k, v] : strings) p.setString(k, v);
        for (const auto& [k, v] : ints) p.setInt(k, v);
        p.flush();
    }
    testsupport::TempDir dir;
};

TEST_F(GoalRuns, TheCalendarOverThreeDaysOfDeviceTime) {
    // The calendar opens by itself at the first menu with a prize waiting.
    auto r = run("goals_calendar.txt", "--scene MainMenu --now '2026-12-24 10:00:00+05:30'",
                 "RUMMY_CALENDAR_OPENS=1 ");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* shot : {"calendar_first.png", "calendar_claimed.png", "calendar_countdown.png",
                             "calendar_reset.png"})
        EXPECT_TRUE(fs::exists(dir.file(shot))) << shot;
}

TEST_F(GoalRuns, AStakeGoalShownOnceCountsAWonGameAndPaysOnce) {
    auto r = run("goals_board_before.txt", "--scene MainMenu");
    ASSERT_EQ(r.status, 0) << r.out;
    r = run("goals_win.txt",
            "--players 2 --stake 100000 --seed 11 "
            "--hand '2C 3C 4C 5D 6D 7D 8H 9H 10H JS QS KS AS 5S 2D'");
    ASSERT_EQ(r.status, 0) << r.out;
    r = run("goals_board_after.txt", "--scene MainMenu");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::exists(dir.file("goals_board_claimed.png")));
}

TEST_F(GoalRuns, ANewDayDrawsThreeQuestsThatTheDayKeeps) {
    setPrefs({{"language", "English"}});
    auto r = run("goals_quests.txt", "--scene MainMenu --now '2026-12-24 10:00:00+05:30'");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string first = pref("QuestList");
    std::set<int> positions;
    std::stringstream in(first);
    for (std::string part; std::getline(in, part, ',');) positions.insert(std::stoi(part));
    ASSERT_EQ(positions.size(), 3u) << first;
    EXPECT_LT(*positions.rbegin(), static_cast<int>(rummy::goalsData().daily.size()));
    EXPECT_TRUE(fs::exists(dir.file("goals_quests.png")));

    // Later the same day: the same three, and a claimed quest stays claimed.
    const auto& pool = rummy::goalsData().daily;
    const auto& today = pool[*positions.begin()];
    const std::string done =
        "{\"progress\":\"" + std::to_string(today.condition) + "\",\"isClaimed\":\"True\"}";
    setPrefs({{today.nameId, done}});
    r = run("goals_quests.txt", "--scene MainMenu --now '2026-12-24 22:00:00+05:30'");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(pref("QuestList"), first);
    EXPECT_EQ(pref(today.nameId), done);

    // The next day: every quest of the pool ten down and claimable again; a quest drawn for
    // the new day shows at most its target.
    int other = 0;
    while (positions.count(other)) ++other;
    setPrefs({{pool[other].nameId, R"({"progress":"25","isClaimed":"True"})"}});
    r = run("goals_quests.txt", "--scene MainMenu --now '2026-12-25 09:00:00+05:30'");
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string drawn = "," + pref("QuestList") + ",";
    if (drawn.find("," + std::to_string(*positions.begin()) + ",") == std::string::npos)
        EXPECT_EQ(pref(today.nameId), R"({"progress":"0","isClaimed":"False"})")
            << today.nameId << " " << first << " -> " << pref("QuestList");
    else
        EXPECT_NE(pref(today.nameId).find(R"("isClaimed":"False")"), std::string::npos)
            << today.nameId << " " << first << " -> " << pref("QuestList");
    const bool again = drawn.find("," + std::to_string(other) + ",") != std::string::npos;
    if (!again) {
        EXPECT_EQ(pref(pool[other].nameId), R"({"progress":"15","isClaimed":"False"})");
        return;
    }
    // Drawn again (the day's draw is not seeded here): unclaimed, at most its target.
    const auto record = nlohmann::json::parse(pref(pool[other].nameId));
    EXPECT_EQ(record.at("isClaimed"), "False");
    EXPECT_LE(std::stoi(record.at("progress").get<std::string>()), pool[other].condition);
}

}  // namespace
