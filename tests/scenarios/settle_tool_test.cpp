// rummy-tool settle and coins: the score board's settlement and the table's coin text from the
// command line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "../support/run_command.h"

namespace {
using Json = nlohmann::json;

// The tool's answer, read as JSON.
Json toolJson(const std::string& args) {
    const auto r = testsupport::runTool(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return Json::parse(r.out, nullptr, false);
}

std::vector<long long> chipsOf(const Json& j) {
    std::vector<long long> out;
    for (const auto& s : j["seats"]) out.push_back(s["chips"].get<long long>());
    return out;
}
}  // namespace

TEST(SettleTool, SettlesAsTheScoreBoardDoes) {
    struct Case {
        std::string args;
        std::vector<long long> chips;
        long long change, purse;
        std::vector<std::string> goals;
    };
    const std::vector<Case> cases = {
        // The human (the last seat) wins at four seats; 12, 80 and 0 lost.
        {"--stake 10 --purse 10000 --winner 4 12 80 0 33",
         {-120, -800, 0, 920},
         920,
         10920,
         {"won250", "Apprentice"}},
        // Seat 1 wins at three seats; the human loses 37 points at 50 a point.
        {"--stake 50 --purse 10000 --winner 1 0 80 37", {5850, -4000, -1850}, -1850, 8150, {}},
        // Every card melded when the other player declared: nothing changes.
        {"--stake 100 --purse 500 --winner 1 0 0", {0, 0}, 0, 500, {}},
        // The purse never goes below 0: the change is what it could pay.
        {"--stake 10 --purse 10 --winner 1 0 80", {800, -800}, -10, 0, {}},
        // A stake with a goal of its own, and one without.
        {"--stake 40000 --purse 0 --winner 2 1 0",
         {-40000, 40000},
         40000,
         40000,
         {"won250", "Grand_Salami"}},
        {"--stake 750 --purse 0 --winner 2 1 0", {-750, 750}, 750, 750, {"won250"}},
        {"--stake 30000 --purse 0 --winner 2 1 0",
         {-30000, 30000},
         30000,
         30000,
         {"won250", "The_Hustler "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const Json j = toolJson("settle " + c.args);
        ASSERT_FALSE(j.is_discarded());
        EXPECT_EQ(chipsOf(j), c.chips);
        EXPECT_EQ(j["purseChange"], c.change);
        EXPECT_EQ(j["newPurse"], c.purse);
        EXPECT_EQ(j["goals"].get<std::vector<std::string>>(), c.goals);
        EXPECT_TRUE(j["seats"].back()["human"].get<bool>());
    }
}

TEST(SettleTool, RefusesWhatNoGameCanEndWith) {
    for (const char* args :
         {"settle --purse 1 --winner 1 0 5", "settle --stake 10 --winner 1 0 5",
          "settle --stake 10 --purse 1 0 5", "settle --stake 10 --purse 1 --winner 3 0 5",
          "settle --stake 10 --purse 1 --winner 1 0", "settle --stake 10 --purse 1 --winner 1 0 81",
          "settle --stake 10 --purse 1 --winner 1 1 2 3 4 5",
          "settle --stake 0 --purse 1 --winner 1 0 5",
          "settle --stake 10 --purse -1 --winner 1 0 5",
          "settle --stake 10 --purse 1 --winner 1 0 x", "coins", "coins 12 -3",
          "coins 9223372036854775808"}) {
        const auto r = testsupport::runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}

TEST(CoinsTool, TheTablesCoinTextForEachAmount) {
    const Json j = toolJson("coins 0 750 1000 1001 1500 12500 99999 100000 150000 10000000 25000000");
    const std::vector<std::string> want = {"$ 0",     "$ 750",    "$ 1000",  "$ 1 K",
                                           "$ 1.5 K", "$ 12.5 K", "$ 100 K", "$ 1 L",
                                           "$ 1.5 L", "$ 1 Cr",   "$ 2.5 Cr"};
    ASSERT_EQ(j["coins"].size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(j["coins"][i]["text"], want[i]) << i;
    EXPECT_EQ(j["coins"][3]["amount"], 1001);
}
