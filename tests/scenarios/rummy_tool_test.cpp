// rummy-tool run as a subprocess: its JSON is what other scripts read.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

#include "../support/run_command.h"

namespace {

using ToolRun = testsupport::CommandResult;
// The arguments travel as one string of shell text: cases quote a meld's cards with single quotes,
// and one builds a control byte through $(printf ...), so nothing here may escape or split them.
ToolRun tool(const std::string& args) {
    return testsupport::runTool(args);
}

// A joker or wild card adds nothing to the points: 4S JK 6S is 4 + 6 = 10, and so is 4S 5S* 6S,
// although the wild five stands in its own place there. An ace counts 10 both low (AC 2C 3C, 15)
// and high (QH KH AH, 30). With both required sequences laid, just the loose cards count, 2 + 3 +
// 7 = 12; without the second one the melds count too, 21 + 30 + 10 = 61, the wild 9S adding 0.
TEST(RummyTool, MeldAndHandPrintOneJsonLine) {
    struct Case {
        const char* args;
        const char* json;
    } cases[] = {
        {"meld 4S JK 6S", R"({"meld":"SecondRun","points":10,"display":["4S","JK","6S"]})"},
        {"meld --wild 5 6S 4S 5S",
         R"({"meld":"PrimeRun","points":10,"display":["4S","5S*","6S"]})"},
        {"meld 3c ac 2c", R"({"meld":"PrimeRun","points":15,"display":["AC","2C","3C"]})"},
        {"hand '4H 5H 6H' 'QS KS JK' '8C 8D 8H 8S' --loose 2D 3D 7S",
         R"({"groups":[{"meld":"PrimeRun","points":15,"display":["4H","5H","6H"]},)"
         R"({"meld":"SecondRun","points":20,"display":["QS","KS","JK"]},)"
         R"({"meld":"Set","points":32,"display":["8C","8D","8H","8S"]}],)"
         R"("pure":true,"second":true,"required":true,"points":12,"canDeclare":false})"},
        {"hand --turn after '4H 5H 6H' 'QS KS JK' '8C 8D 8H 8S' --loose 2D",
         R"({"groups":[{"meld":"PrimeRun","points":15,"display":["4H","5H","6H"]},)"
         R"({"meld":"SecondRun","points":20,"display":["QS","KS","JK"]},)"
         R"({"meld":"Set","points":32,"display":["8C","8D","8H","8S"]}],)"
         R"("pure":true,"second":true,"required":true,"points":2,"canDeclare":true})"},
        {"hand --wild 9 '7C 7D 7H' 'QH KH AH' --loose 10C 9S",
         R"({"groups":[{"meld":"Set","points":21,"display":["7C","7D","7H"]},)"
         R"({"meld":"PrimeRun","points":30,"display":["QH","KH","AH"]}],)"
         R"("pure":true,"second":false,"required":false,"points":61,"canDeclare":false})"},
    };
    for (const auto& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        // The whole output is compared, so a changed key order, a space or a second line fails as
        // surely as a wrong value.
        EXPECT_EQ(r.out, std::string(c.json) + "\n") << c.args;
    }
}

// Thirteen cards give no discard, fourteen name the card to throw. Cards that fit no meld come as
// the last group and make up the points: JC 8H 9H is 10 + 8 + 9 = 27.
TEST(RummyTool, BestPrintsTheGroupsThePointsAndTheDiscard) {
    struct Case {
        const char* args;
        const char* json;
    } cases[] = {
        // Before the draw: the wild five in its own place, the joker with the queen and king.
        {"best --wild 5 4S 5S 6S 8H 9H JK 2C 2D 2H QD KD JC 3S",
         R"({"groups":[["3S","4S","5S*","6S"],["QD","KD","JK"],["2C","2D","2H"],)"
         R"(["JC","8H","9H"]],"points":27})"},
        // After it: the 8 of hearts lengthens a sequence and the king of diamonds goes.
        {"best 2S 3S 4S 5H 6H 7H 9C 9D 9H QC KC AC KD 8H",
         R"({"groups":[["QC","KC","AC"],["5H","6H","7H","8H"],["2S","3S","4S"],)"
         R"(["9C","9D","9H"]],"points":0,"discard":"KD"})"},
    };
    for (const auto& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.out, std::string(c.json) + "\n") << c.args;
    }
}

TEST(RummyTool, DealIsRepeatableAndCountsTheStock) {
    const ToolRun a = tool("deal --seed 7 --players 4");
    // The same options in the other order, which must not change the deal.
    const ToolRun b = tool("deal --players 4 --seed 7");
    ASSERT_EQ(a.status, 0) << a.out;
    EXPECT_EQ(a.out, b.out);
    const auto j = nlohmann::json::parse(a.out);
    // Four hands of 13, the open card and the turned joker leave 108 - 52 - 2 = 54.
    EXPECT_EQ(j["stock"], 54);
    ASSERT_EQ(j["seats"].size(), 4u);
    // Seats are listed from seat 2 round to seat 1, so an index into the array is not a seat
    // number.
    const int order[] = {2, 3, 4, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(j["seats"][i]["seat"], order[i]);
        EXPECT_EQ(j["seats"][i]["cards"].size(), 13u);
    }
    // These fixed cards tie seed 7 to one shuffle. Comparing two runs would still pass if the
    // generator or the dealing order changed; these lines would not.
    EXPECT_EQ(j["seats"][0]["cards"][0], "QC");
    EXPECT_EQ(j["open"], "QD");
    EXPECT_EQ(j["joker"], "JD*");

    const auto two = nlohmann::json::parse(tool("deal --seed 7 --players 2").out);
    EXPECT_EQ(two["stock"], 108 - 26 - 2);
}

// An option left without its value is named itself, while a bad value is quoted as typed. In the
// control byte case the shell's printf makes the real byte 1, and the message must show it as the
// four characters \x01.
TEST(RummyTool, BadInputNamesTheWordAndExitsWithTwo) {
    struct Case {
        const char* args;
        const char* word;
    } cases[] = {
        {"meld 4S XQ 6S", "'XQ'"},
        {"meld --wild", "'--wild'"},
        {"meld --wild Z 4S", "'Z'"},
        {"meld", "no cards"},
        {"best 4S 5S 6S", "got 3"},
        {"best --wild 5 4S 5S 6S 8H 9H JK 2C 2D 2H QD KD JC XS", "'XS'"},
        {"hand '4H 5H' --turn sideways", "'sideways'"},
        {"hand '4H 5H 1H'", "'1H'"},
        {"hand --loose 4H --bogus", "'--bogus'"},
        {"deal --seed", "'--seed'"},
        {"deal --seed 12x", "'12x'"},
        {"deal --players 5", "'5'"},
        {"meld \"$(printf '4S\\001Q')\"", "'4S\\x01Q'"},  // a control byte, escaped
        {"shuffle", "'shuffle'"},
        {"", "missing command"},
    };
    for (const auto& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.out.find(c.word), std::string::npos) << c.args << " -> " << r.out;
        // A refusal prints no part of a JSON object, so a script cannot take it for an answer.
        EXPECT_EQ(r.out.find("{"), std::string::npos) << c.args;
    }
}

// Help goes to standard output with status 0, for the tool and for each command, and says how
// cards are written.
TEST(RummyTool, HelpForTheToolAndEveryCommand) {
    const std::string bin = std::string(RUMMY_BINARY_DIR) + "/tools/rummy-tool";
    // Standard error is dropped inside the braces, so the text found can only have come through
    // standard output.
    const auto all = testsupport::runCommand("{ " + bin + " --help 2>/dev/null; }");
    ASSERT_EQ(all.status, 0) << all.out;
    EXPECT_NE(all.out.find("JK is a printed joker"), std::string::npos) << all.out;
    for (const char* command : {"meld", "best", "hand", "deal", "bot-deal", "bot-turn", "simulate",
                                "stake", "state", "settle", "match", "coins", "records"}) {
        SCOPED_TRACE(command);
        EXPECT_NE(all.out.find(std::string("rummy-tool ") + command + " "), std::string::npos);
        const auto r =
            testsupport::runCommand("{ " + bin + " " + command + " --help 2>/dev/null; }");
        EXPECT_EQ(r.status, 0) << r.out;
        // Searching backwards from position 0 can match only at the start, so the usage line has
        // to come first.
        EXPECT_EQ(r.out.rfind(std::string("usage: rummy-tool ") + command + " ", 0), 0u) << r.out;
        EXPECT_EQ(r.out.find("{"), std::string::npos) << r.out;  // help, not a run
    }
}

TEST(RummyTool, RefusesMoreCardsThanTwoPacksHold) {
    // Each card brings its own leading space, so the list can follow the command word directly.
    // Jokers and 4S alternate.
    const auto cards = [](int n) {
        std::string s;
        for (int k = 0; k < n; ++k) s += k % 2 ? " 4S" : " JK";
        return s;
    };
    // 108 cards pass even with 54 copies of each, so the limit is on the total alone. The hand
    // case below reaches 109 by adding 100 grouped cards to 9 loose ones.
    EXPECT_EQ(tool("meld" + cards(108)).status, 0);
    // 40,040 cards took seconds to sort; refused at once.
    for (const std::string& args : {"meld" + cards(109), "meld" + cards(40040),
                                    "hand '" + cards(100) + "' --loose" + cards(9)}) {
        const ToolRun r = tool(args);
        EXPECT_EQ(r.status, 2) << args.substr(0, 40);
        EXPECT_NE(r.out.find("two packs hold 108"), std::string::npos) << r.out;
    }
}

}  // namespace

// In both wheel cases halfway is the mean of start and final, (-30 - 2160) / 2 = -1095, and rest
// is final without its whole turns, -1830 + 5 × 360 = -30. The chest's countdown first shows one
// second less than its minutes, and stage 5 is its own next stage.
TEST(RummyTool, WheelAndChestPrintTheirArithmetic) {
    struct Case {
        const char* args;
        const char* json;
    } cases[] = {
        {"wheel --draw 0",
         R"({"draw":0,"start":0.0,"final":-1830.0,"halfway":-915.0,"rest":-30.0,"prize":11,"coins":400})"},
        {"wheel --draw 11 --start -30",
         R"({"draw":11,"start":-30.0,"final":-2160.0,"halfway":-1095.0,"rest":0.0,"prize":0,"coins":100})"},
        {"chest --stage 0", R"({"stage":0,"minutes":1,"coins":50,"next":1,"first":"00:59"})"},
        {"chest --stage 5", R"({"stage":5,"minutes":20,"coins":800,"next":5,"first":"19:59"})"},
    };
    for (const Case& c : cases) {
        const ToolRun r = tool(c.args);
        EXPECT_EQ(r.status, 0) << c.args;
        EXPECT_EQ(r.out, std::string(c.json) + "\n") << c.args;
    }
    // Draw 12, start 360 and stage 6 each lie just past the end of their range.
    for (const char* bad : {"wheel", "wheel --draw 12", "wheel --draw 1 --start 360",
                            "wheel --draw 1 --start x", "chest", "chest --stage 6", "chest --x"}) {
        EXPECT_EQ(tool(bad).status, 2) << bad;
    }
}
