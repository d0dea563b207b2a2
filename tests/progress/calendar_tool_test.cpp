// rummy-tool calendar: the calendar's state at a moment, as its panel would show it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/run_command.h"

// Each row runs the tool with its arguments and compares the JSON it prints, so the argument
// reading, the day rules and the panel's text are checked together.
TEST(CalendarTool, PrintsTheClaimableDayTheTextAndTheCells) {
    // In the second row 18 h 30 min have passed since the claim, which leaves 05:30:00 of the 24
    // hours. In the third, 25 hours have passed but day 3 was the last of 3 prizes, so day 1 opens
    // and the last day reads 0. In the fourth, 10 real hours plus 14 debug hours make 24, so day 3
    // follows day 2.
    const struct {
        const char* args;
        int claimable, last;
        const char* text;
        const char* cells;
    } cases[] = {
        {"calendar --prizes 7 --last-claim none --now '2026-12-24 10:00:00+05:30'", 1, 0,
         "You can claim your reward!", "claimable later later later later later later"},
        {"calendar --prizes 7 --last-claim '2026-12-24 10:00:00+05:30' --last-day 1 "
         "--now '2026-12-25 04:30:00+05:30'",
         0, 1, "Come back in 05:30:00 for your next reward",
         "claimed later later later later later later"},
        {"calendar --prizes 3 --last-claim 2026-12-24T10:00:00.0000000+05:30 --last-day 3 "
         "--now '2026-12-25 11:00:00+05:30'",
         1, 0, "You can claim your reward!", "claimable later later"},
        {"calendar --prizes 7 --last-claim '2026-12-24 10:00:00+05:30' --last-day 2 "
         "--now '2026-12-24 20:00:00+05:30' --debug-hours 14",
         3, 2, "You can claim your reward!", "claimed claimed claimable later later later later"},
    };
    for (const auto& c : cases) {
        const auto r = testsupport::runTool(c.args);
        // Stops before the parse, which would throw on output that is not JSON and hide what the
        // tool said.
        ASSERT_EQ(r.status, 0) << c.args << "\n" << r.out;
        const auto j = nlohmann::json::parse(r.out);
        EXPECT_EQ(j["claimable"], c.claimable) << c.args;
        EXPECT_EQ(j["last_day"], c.last) << c.args;
        EXPECT_EQ(j["text"], c.text) << c.args;
        // Joined with single spaces, so the number and order of the cells are checked by one
        // comparison.
        std::string cells;
        for (const auto& cell : j["cells"])
            cells += (cells.empty() ? "" : " ") + cell["state"].get<std::string>();
        EXPECT_EQ(cells, c.cells) << c.args;
    }
}

// Each row has one fault: no last claim, no prizes, an unreadable claim time, a last day beyond
// the 7 prizes, and debug hours that are not a number.
TEST(CalendarTool, BadArgumentsAreUsageErrors) {
    for (const char* args :
         {"calendar --prizes 7 --now '2026-12-24 10:00:00+05:30'",
          "calendar --prizes 0 --last-claim none --now '2026-12-24 10:00:00+05:30'",
          "calendar --prizes 7 --last-claim yesterday --now '2026-12-24 10:00:00+05:30'",
          "calendar --prizes 7 --last-claim none --last-day 8 --now '2026-12-24 10:00:00+05:30'",
          "calendar --prizes 7 --last-claim none --now '2026-12-24 10:00:00+05:30' --debug-hours "
          "x"}) {
        const auto r = testsupport::runTool(args);
        EXPECT_EQ(r.status, 2) << args << "\n" << r.out;
    }
}
