// rummy-tool match: one finished hand applied to a match's standing from the command line, by
// the rules the table uses.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/run_command.h"

namespace {
using Json = nlohmann::json;

Json matchJson(const std::string& args) {
    const auto r = testsupport::runTool("match " + args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return Json::parse(r.out, nullptr, false);
}

std::vector<int> column(const Json& j, const char* name) {
    std::vector<int> out;
    for (const auto& s : j["standing"]) out.push_back(s[name].get<int>());
    return out;
}
}  // namespace

TEST(MatchTool, PoolScoresOutSeatsAndTheRejoinOffer) {
    // Seat 1 reaches 101 and is out; the highest still in is 70, so it may rejoin at 71.
    Json j = matchJson("--variant pool101 --seats 3 --scores 90 61 0 --hand 2 11 5 70");
    EXPECT_EQ(column(j, "score"), (std::vector<int>{101, 61, 70}));
    EXPECT_EQ(j["out"], Json::array({1}));
    ASSERT_EQ(j["rejoin"].size(), 1u);
    EXPECT_EQ(j["rejoin"][0]["seat"], 1);
    EXPECT_EQ(j["rejoin"][0]["score"], 71);
    EXPECT_EQ(j["rejoin"][0]["entry"], 500);
    EXPECT_FALSE(j["over"].get<bool>());
    EXPECT_TRUE(j["winner"].is_null());

    // Pool 201 drops cost 25 and 50; seat 3 drops out past 201 and seat 2 is the last one in.
    j = matchJson(
        "--variant pool201 --seats 3 --scores 250 100 180 --out 1 --rejoined 1 "
        "--hand 2 0 0 9 --dropped 3:first");
    EXPECT_EQ(column(j, "score"), (std::vector<int>{250, 100, 205}));
    EXPECT_EQ(j["standing"][2]["dropped"], "first");
    EXPECT_EQ(j["standing"][2]["counted"], 25);
    EXPECT_FALSE(j["standing"][0]["played"].get<bool>());
    EXPECT_TRUE(j["over"].get<bool>());
    EXPECT_EQ(j["winner"], 2);
    EXPECT_EQ(j["prize"], 4 * 1000);  // three entries and one rejoin
}

TEST(MatchTool, DealsChipsTheLastDealAndTheTieBreak) {
    Json j = matchJson("--variant deals2 --seats 3 --scores 160 160 160 --deal 1 --hand 1 0 45 80");
    EXPECT_EQ(column(j, "chips"), (std::vector<int>{285, 115, 80}));
    EXPECT_EQ(column(j, "change"), (std::vector<int>{125, -45, -80}));
    EXPECT_EQ(j["nextDeal"], 2);
    // A tie after the last deal plays one more.
    j = matchJson("--variant deals2 --seats 2 --scores 170 150 --deal 2 --hand 2 10 0");
    EXPECT_FALSE(j["over"].get<bool>());
    EXPECT_TRUE(j["extraDeal"].get<bool>());
    j = matchJson(
        "--variant deals3 --seats 4 --scores 300 200 250 210 --deal 3 --hand 4 5 5 5 0 "
        "--dropped 2:middle");
    EXPECT_EQ(column(j, "chips"), (std::vector<int>{295, 160, 245, 260}));
    EXPECT_TRUE(j["over"].get<bool>());
    EXPECT_EQ(j["winner"], 1);
    EXPECT_EQ(j["prize"], 4 * 750);
    // Points with the drop: one hand, settled at once.
    j = matchJson(
        "--variant points-drop --seats 3 --scores 0 0 0 --hand 3 33 12 0 --dropped 1:first");
    EXPECT_EQ(column(j, "points"), (std::vector<int>{20, 12, 0}));
    EXPECT_EQ(j["winner"], 3);
}

TEST(MatchTool, BadInputExitsTwo) {
    for (const char* args : {
             "match --seats 2 --scores 0 0 --hand 1 0 5",                      // no variant
             "match --variant pool301 --seats 2 --scores 0 0 --hand 1 0 5",    // unknown variant
             "match --variant pool101 --seats 5 --scores 0 0 --hand 1 0 5",    // seats
             "match --variant pool101 --seats 2 --scores 0 --hand 1 0 5",      // scores count
             "match --variant pool101 --seats 2 --hand 1 0 5",                 // no scores
             "match --variant pool101 --seats 2 --scores 0 0",                 // no hand
             "match --variant pool101 --seats 2 --scores 0 0 --hand 3 0 5",    // winner
             "match --variant pool101 --seats 2 --scores 0 0 --hand 1 0 81",   // points
             "match --variant pool101 --seats 2 --scores 0 0 --hand 1 0",      // points count
             "match --variant pool101 --seats 2 --scores 104 0 --hand 1 0 5",  // past the limit
             "match --variant pool101 --seats 3 --scores 4 0 0 --out 1 --hand 2 0 0 5",  // out low
             "match --variant pool101 --seats 3 --scores 104 0 0 --out 1 --hand 1 0 0 5",
             "match --variant pool101 --seats 2 --scores 104 0 --out 1 --hand 2 0 0",  // over
             "match --variant pool101 --seats 2 --scores 0 0 --hand 1 0 5 --dropped 1:first",
             "match --variant pool101 --seats 2 --scores 0 0 --hand 1 0 5 --dropped 2:late",
             "match --variant pool101 --seats 2 --scores 0 0 --hand 1 0 5 --dropped 2",
             "match --variant pool101 --seats 2 --scores 0 0 --deal 2 --hand 1 0 5",
             "match --variant deals2 --seats 2 --scores 160 160 --hand 1 0 5 --dropped 2:first",
             "match --variant deals2 --seats 2 --scores 160 100 --hand 1 0 5",  // chips lost
             "match --variant deals2 --seats 2 --scores 160 160 --out 2 --hand 1 0 5",
             "match --variant deals2 --seats 2 --scores 160 160 --deal 0 --hand 1 0 5",
             "match --variant deals2 --seats 2 --scores 160 x --hand 1 0 5",
             "match --variant pool101 --seats 2 --scores 0 0 --hand 1 0 5 --colour red",
         }) {
        const auto r = testsupport::runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
        EXPECT_EQ(r.out.find('{'), std::string::npos) << args;
    }
}
