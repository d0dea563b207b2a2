// The colour markup of labels: which tags count, where their spans fall, and what is left as
// written.
#include "engine/rich_text.h"

#include <gtest/gtest.h>

using namespace eng;

TEST(RichText, MatchedTagsBecomeSpansEverythingElseStaysAsWritten) {
    const Color red = Color::bytes(255, 0, 0), green = Color::bytes(0, 128, 0);
    struct Case {
        std::string text, plain;
        // Offsets count characters of plain, with the end left out: "Lost " fills 0 to 4, so 370
        // is {5, 8}. An outer span comes before the one nested in it, as {0, 3} before {1, 2}, and
        // the comparison depends on that order.
        std::vector<ColorSpan> spans;
    };
    const Case cases[] = {
        {"Lost <color=red>370</color> Chips", "Lost 370 Chips", {{5, 8, red}}},
        {"<color=#00800080>a</color>", "a", {{0, 1, Color::bytes(0, 128, 0, 128)}}},
        {"<color=\"green\">go</color>", "go", {{0, 2, green}}},
        {"<color=red>a<color=green>b</color>c</color>", "abc", {{0, 3, red}, {1, 2, green}}},
        {"<color=red></color>x", "x", {{0, 0, red}}},
        // Not markup: left exactly as written.
        {"plain text", "plain text", {}},
        {"<color=red>left open", "<color=red>left open", {}},
        {"stray</color>", "stray</color>", {}},
        {"<color=mauve>x</color>", "<color=mauve>x</color>", {}},
        {"<color=#12345>x</color>", "<color=#12345>x</color>", {}},
        {"<color=red", "<color=red", {}},
        {"<color=red>a</color></color>", "a</color>", {{0, 1, red}}},
    };
    for (const Case& c : cases) {
        // All cases share the two expectations below, so the trace names the markup that failed.
        SCOPED_TRACE(c.text);
        const RichText t = parseRichText(c.text);
        EXPECT_EQ(t.plain, c.plain);
        EXPECT_EQ(t.spans, c.spans);
    }
}

TEST(RichText, TheInnermostSpanGivesTheColour) {
    const RichText t = parseRichText("<color=red>a<color=blue>b</color>c</color>d");
    const Color white = Color::white();
    EXPECT_EQ(colorAt(t, 0, white), Color::bytes(255, 0, 0));
    // The plain text is "abcd", with red over 0 to 2 and blue over 1 alone. Index 1 lies in both
    // spans and takes the inner one.
    EXPECT_EQ(colorAt(t, 1, white), Color::bytes(0, 0, 255));
    EXPECT_EQ(colorAt(t, 2, white), Color::bytes(255, 0, 0));
    // Index 3 is past both spans, so the fallback colour passed in comes back.
    EXPECT_EQ(colorAt(t, 3, white), white);
}
