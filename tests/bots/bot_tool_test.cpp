// rummy-tool's bot commands run as a subprocess, as scripts read them.
#include <gtest/gtest.h>

#include "../support/run_command.h"
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace {

using ToolRun = testsupport::CommandResult;
ToolRun tool(const std::string& args) { return testsupport::runTool(args); }

nlohmann::json run(const std::string& args) {
    const ToolRun r = tool(args);
    EXPECT_EQ(r.status, 0) << args << "\n" << r.out;
    return r.status == 0 ? nlohmann::json::parse(r.out) : nlohmann::json();
}

const char* kHand = "3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D";

}  // namespace

TEST(BotTool, BotDealPrintsTheGroupsAndTheHandsLists) {
    const auto j = run(std::string("bot-deal ") + kHand);
    const auto& deal = j.at("deal");
    const auto& first = deal.at("groups").at(0);
    EXPECT_EQ(first.at("cards"), nlohmann::json({"3H", "4H", "5H"}));
    EXPECT_EQ(first.at("position"), 0);
    EXPECT_EQ(first.at("meld"), "PrimeRun");
    EXPECT_EQ(first.at("missingCards"), nlohmann::json({"2H", "6H"}));
    EXPECT_EQ(first.at("requiredJoker"), 1);
    EXPECT_EQ(first.at("canBeSeq"), true);
    EXPECT_EQ(first.at("canBeSet"), false);
    EXPECT_EQ(first.at("discardCard"), nlohmann::json::array());
    EXPECT_EQ(deal.at("points"), 23);
    EXPECT_EQ(deal.at("discardCards"), nlohmann::json({"2C", "7C", "6D", "8S"}));
    EXPECT_EQ(deal.at("availableJokers"), nlohmann::json::array());
    EXPECT_EQ(deal.at("pureSeq"), 2);
    EXPECT_EQ(deal.at("seconSeq"), 0);
    EXPECT_FALSE(j.contains("joker"));

    // The wild sevens are marked; the groups keep the analysis of the deal.
    const auto w = run(std::string("bot-deal --wild 7 ") + kHand);
    EXPECT_EQ(w.at("wild"), "7");
    EXPECT_EQ(w.at("joker").at("groups").at(2).at("cards"), nlohmann::json({"2C", "7C*"}));
    EXPECT_EQ(w.at("joker").at("groups").at(2).at("discardCard"), nlohmann::json({"2C", "7C*"}));
}

TEST(BotTool, BotTurnPlaysOneTurnPerPair) {
    const std::string args =
        std::string("bot-turn --seed 4 --hand ") + kHand + " --turns 6H:2S,-:-,JK:9D,QC:-";
    const auto j = run(args);
    const auto& turns = j.at("turns");
    ASSERT_EQ(turns.size(), 4u);
    EXPECT_EQ(turns[0].at("drew"), "6H");
    EXPECT_EQ(turns[0].at("from"), "waste");
    EXPECT_EQ(turns[0].at("threw"), "8S");
    EXPECT_EQ(turns[0].at("declared"), false);
    // Both piles empty: nothing drawn, nothing thrown, and the turn still ends.
    EXPECT_TRUE(turns[1].at("drew").is_null());
    EXPECT_TRUE(turns[1].at("threw").is_null());
    EXPECT_EQ(turns[1].at("ended"), true);
    // An open joker at a 10-point table goes straight back.
    EXPECT_EQ(turns[2].at("drew"), "JK");
    EXPECT_EQ(turns[2].at("threw"), "JK");
    // The stock is empty: the open card is taken instead.
    EXPECT_EQ(turns[3].at("drew"), "QC");
    EXPECT_EQ(turns[3].at("from"), "waste");
    // The same seed gives the same game.
    EXPECT_EQ(run(args), j);
}

// Its own throw handed back is not taken again: the joker thrown straight back at a 10-point
// table comes back, and the bot draws from the stock instead (the rules as written took it and
// threw it back again, and two such players passed it back and forth for ever); so with any
// card of its own. Its throw lying under a new open card changes nothing.
TEST(BotTool, BotTurnLeavesItsOwnThrowWhenItComesBack) {
    const auto j = run(std::string("bot-turn --seed 4 --hand ") + kHand +
                       " --turns JK:9D,back:7D,8D:2D,back:QH");
    const auto& turns = j.at("turns");
    ASSERT_EQ(turns.size(), 4u);
    EXPECT_EQ(turns[0].at("drew"), "JK");
    EXPECT_EQ(turns[0].at("threw"), "JK");
    EXPECT_EQ(turns[1].at("waste"), "JK");
    EXPECT_EQ(turns[1].at("drew"), "7D");
    EXPECT_EQ(turns[1].at("from"), "stock");
    EXPECT_EQ(turns[2].at("from"), "waste");  // a new open card is taken as the rules say
    const std::string thrown = turns[2].at("threw");
    EXPECT_EQ(turns[3].at("waste"), thrown);
    EXPECT_EQ(turns[3].at("drew"), "QH");
    EXPECT_EQ(turns[3].at("from"), "stock");
}

TEST(BotTool, BadInputIsAUsageError) {
    for (const char* args : {
             "bot-deal 3H 4H 5H",                                        // not 13 cards
             "bot-deal 3H 3H 3H 9H 10H JH 2C 7C KD KS 8S JK 6D",         // three of a card
             "bot-deal 3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 1X",         // not a card
             "bot-turn --hand 3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D",  // no turns
             "bot-turn --hand 3H 4H 5H 9H 10H JH 2C 7C KD KS 8S JK 6D --turns 6H",
         }) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}
