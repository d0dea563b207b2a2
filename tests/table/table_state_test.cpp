/*
 * Checks the text dump of a table from two sides. Hand-filled snapshots go straight to
 * tableStateText, so the exact wording can be compared, while the seeded games run through the
 * tool's state command, whose JSON output carries the dump under "state" and the match's model
 * under "model". The golden comparison and the card count read only the dump; the round trip reads
 * both and checks that they agree on the stock. The seeded tests need the tool to give the same
 * game for the same arguments.
 */
#include "table/table_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "../support/run_command.h"
#include "model/table_model.h"
#include "rules/notation.h"

namespace rummy {
namespace {

// The text must be a valid card word, as the parse result is dereferenced without a check.
CardValue card(const char* text) {
    return *parseCard(text);
}

// Counts the words after each line's first colon that parse as cards, so the pile size in "stock
// 2: 2C 7H*" is left out and the line gives 2. Of the lines without a colon only the joker's
// counts: one card, or none for "joker -".
int cardsIn(const std::string& state) {
    // Every card word ends in a suit letter, a wild mark, or is a printed joker.
    int n = 0;
    std::istringstream in(state);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            if (line.rfind("joker ", 0) == 0 && line != "joker -") ++n;
            continue;
        }
        std::istringstream words(line.substr(colon + 1));
        for (std::string w; words >> w;) n += parseCard(w).has_value();
    }
    return n;
}

std::string stateOf(const std::string& args) {
    const auto r = testsupport::runTool("state " + args);
    EXPECT_EQ(r.status, 0) << r.out;
    // With exceptions off, malformed output gives a discarded value instead of throwing, and the
    // caller gets an empty string.
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    if (j.is_discarded() || !j.contains("state")) return {};
    return j["state"].get<std::string>();
}

}  // namespace

TEST(TableState, TextNamesEveryPartInOneStableForm) {
    TableSnapshot t;
    t.players = 2;
    t.stake = 50;
    t.turn = 1;
    CardValue wild = card("7H");
    wild.setIsJoker(true);
    t.joker = wild;
    t.stock = {card("2C"), wild};
    t.waste = {card("9S"), card("JK")};
    SeatSnapshot bot;
    bot.seat = 1;
    // The quotes in the name check that the dump escapes them.
    bot.name = "Ava \"the\" Shark";
    bot.points = 12;
    bot.groups.push_back({{card("2C"), card("3C"), card("4C")}, Meld::PrimeRun, 0});
    bot.groups.push_back({{card("9H"), card("3D")}, Meld::DeadWood, 12});
    SeatSnapshot me;
    me.seat = 2;
    me.human = true;
    me.name = "Guest";
    me.points = 80;
    me.loose = {card("5H")};
    t.seats = {bot, me};
    t.phase = "showing";
    t.level = 2;
    t.shown = {1};
    EXPECT_EQ(tableStateText(t),
              "table players 2 stake 50 turn 1 winner 0 purse -\n"
              "phase showing level 2 shown 1\n"
              "joker 7H*\n"
              "stock 2: 2C 7H*\n"
              "waste 2: 9S JK\n"
              "seat 1 bot \"Ava \\\"the\\\" Shark\" points 12\n"
              "  PrimeRun 0: 2C 3C 4C\n"
              "  DeadWood 12: 9H 3D\n"
              "seat 2 human \"Guest\" points 80\n"
              "  loose: 5H\n");
    // An empty snapshot still prints its header; 44 characters stop inside the word "purse", so
    // the purse value is not compared.
    EXPECT_EQ(tableStateText(TableSnapshot{}).substr(0, 44),
              "table players 0 stake 0 turn 0 winner 0 purs");
}

// The whole table of a seeded game after five turns. When a change to the rules, the bots or
// the deal moves it on purpose, renew the file with:
//   build/default/tools/rummy-tool state --seed 4 --players 3 --turns 5 |
//     python3 -c 'import json,sys; sys.stdout.write(json.load(sys.stdin)["state"])' \
//     > tests/golden/table_state_seed4.txt
TEST(TableState, GoldenTableOfASeededGameAfterFiveTurns) {
    std::ifstream in(std::string(RUMMY_TEST_DIR) + "/golden/table_state_seed4.txt");
    ASSERT_TRUE(in) << "golden file missing";
    const std::string golden((std::istreambuf_iterator<char>(in)), {});
    const std::string now = stateOf("--seed 4 --players 3 --turns 5");
    EXPECT_EQ(now, golden) << now;
}

TEST(TableState, TheToolGivesTheMatchsModelBesideTheDumpAndItReadsBack) {
    const auto r = testsupport::runTool("state --seed 11 --players 4 --turns 12");
    ASSERT_EQ(r.status, 0) << r.out;
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(j.contains("model")) << r.out;
    const std::string text = j["model"].get<std::string>();
    std::string why;
    const std::optional<TableModel> m = TableModel::parse(text, &why);
    ASSERT_TRUE(m) << why << "\n" << text;
    // Printing the parsed model must give back the very same text, so a field lost in reading or
    // writing shows here.
    EXPECT_EQ(m->print(), text);
    EXPECT_EQ(m->players, 4);
    // The dump's piles are the model's.
    const std::string state = j["state"].get<std::string>();
    const std::string stock = "stock " + std::to_string(m->stock.size()) + ":";
    EXPECT_NE(state.find(stock), std::string::npos) << state;
    // The 40 characters start at the line break before "stock", so the pile's size and its first
    // cards must match the model's text in the same order.
    EXPECT_NE(text.find(state.substr(state.find("\nstock "), 40)), std::string::npos);
}

TEST(TableState, EveryCardOfBothPacksIsOnTheTableAtEveryDump) {
    for (const char* args : {"--seed 9 --players 2 --turns 0", "--seed 9 --players 4 --turns 0",
                             "--seed 11 --players 4 --turns 12"}) {
        const std::string s = stateOf(args);
        ASSERT_FALSE(s.empty()) << args;
        // Two packs of 54, printed jokers included, make 108; a card lost or dumped twice changes
        // the sum.
        EXPECT_EQ(cardsIn(s), 108) << args << "\n" << s;
        EXPECT_NE(s.find("seat 1 bot"), std::string::npos);
        EXPECT_NE(s.find(" human "), std::string::npos);
    }
}

}  // namespace rummy
