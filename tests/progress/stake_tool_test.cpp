// rummy-tool stake: the chooser's stake after each step, as the screen would show it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/run_command.h"

// The whole output is compared as one string, so key order, spacing and the single closing newline
// are part of what the tool promises. In the last case `--steps` without values is valid: a
// current stake of 0 starts at 10, yet with no step taken the saved value stays 0.
TEST(StakeTool, PrintsTheStakeAfterEachStep) {
    const struct {
        const char* args;
        const char* json;
    } cases[] = {
        {"stake --players 2 --current 10 --purse 100000000 --steps 50 50 50 -50",
         R"({"players":2,"purse":100000000,"start":10,"steps":[50,50,50,-50],)"
         R"("stakes":[50,100,200,100],"texts":["50* pt","100* pt","200* pt","100* pt"],)"
         R"("saved":100})"},
        {"stake --players 3 --current 100 --purse 7000 --steps 50 -1000",
         R"({"players":3,"purse":7000,"start":100,"steps":[50,-1000],"stakes":[87,10],)"
         R"("texts":["87* pt","10* pt"],"saved":10})"},
        {"stake --players 4 --current 0 --purse 10000 --steps",
         R"({"players":4,"purse":10000,"start":10,"steps":[],"stakes":[],"texts":[],"saved":0})"},
    };
    for (const auto& c : cases) {
        const auto r = testsupport::runTool(c.args);
        EXPECT_EQ(r.status, 0) << c.args << "\n" << r.out;
        EXPECT_EQ(r.out, std::string(c.json) + "\n") << c.args;
    }
}

// Each line breaks one rule: players out of range, a negative or too large stake, a purse beyond
// 64 bits, a step that is no number, a step beyond a signed 32-bit int, and a missing `--players`
// or `--purse`.
TEST(StakeTool, BadArgumentsAreUsageErrors) {
    for (const char* args :
         {"stake --players 5 --current 10 --purse 1 --steps 1",
          "stake --players 2 --current -3 --purse 1 --steps 1",
          "stake --players 2 --current 26843546 --purse 1 --steps 1",
          "stake --players 2 --current 10 --purse 99999999999999999999 --steps 1",
          "stake --players 2 --current 10 --purse 1 --steps 1 x",
          "stake --players 2 --current 10 --purse 1 --steps 3000000000",
          "stake --current 10 --purse 1 --steps 1", "stake --players 2 --current 10 --steps 1"}) {
        const auto r = testsupport::runTool(args);
        // Usage errors have their own exit status, 2, so any other failure fails here too.
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}
