/*
 * Checks the number-to-text and text-to-number functions in eng::detail against std::to_chars and
 * std::from_chars. The first test sends each float through both writers, compares the texts, then
 * reads the text back and expects the same value. The second feeds short texts to both readers and
 * expects the same verdict, and for accepted ones the same end position and value.
 */
#include "engine/number_text.h"

#include <gtest/gtest.h>

#include <charconv>
#include <string>
#include <vector>

// The C-library float path (the browser build's) against the standard library's.
TEST(NumberText, FloatTextMatchesTheStandardLibrary) {
    const std::vector<float> values = {0.f,      -0.f,       1.f,   -1.f,      0.1f,      0.5f,
                                       1.25f,    3.14159f,   100.f, 1e-7f,     123456.7f, 1e20f,
                                       -2.5e-3f, 16777216.f, 0.3f,  2.f / 3.f, 1e38f,     7.f};
    for (float v : values) {
        char a[64], b[64];
        const auto ra = std::to_chars(a, a + sizeof a, v);
        const auto rb = eng::detail::cToChars(b, b + sizeof b, v);
        ASSERT_EQ(rb.ec, std::errc()) << v;
        const std::string sa(a, ra.ptr), sb(b, rb.ptr);
        EXPECT_EQ(sb, sa);  // the shortest form, spelt alike
        float back = 0;
        const auto rf = eng::detail::cFromChars(sb.data(), sb.data() + sb.size(), back);
        EXPECT_EQ(rf.ec, std::errc()) << sb;
        EXPECT_EQ(rf.ptr, sb.data() + sb.size()) << sb;
        // This comparison treats -0 and 0 as equal, so the sign of a negative zero is covered by
        // the text comparison above, not here.
        EXPECT_EQ(back, v) << sb;
        float std_back = 0;
        std::from_chars(sa.data(), sa.data() + sa.size(), std_back);
        EXPECT_EQ(std_back, v) << sa;
    }
    // "1.25" needs four characters, so two bytes must give an error and not a cut-off number.
    char tiny[2];
    EXPECT_EQ(eng::detail::cToChars(tiny, tiny + sizeof tiny, 1.25f).ec,
              std::errc::value_too_large);
}

TEST(NumberText, FloatReadingRefusesWhatTheStandardOneRefuses) {
    struct Case {
        std::string text;
        bool ok;
        size_t used;  // characters read when ok
    };
    // "2x" succeeds after one character: trailing text ends the number without spoiling it.
    // Leading blanks, tabs and a plus sign are refused, although the C library's strtof would
    // accept them.
    const std::vector<Case> cases = {{"1.5", true, 3},  {"-0.25", true, 5}, {"2x", true, 1},
                                     {"", false, 0},    {" 1", false, 0},   {"+1", false, 0},
                                     {"abc", false, 0}, {"\t3", false, 0}};
    for (const Case& c : cases) {
        float a = 0, b = 0;
        const char* first = c.text.data();
        const auto ra = std::from_chars(first, first + c.text.size(), a);
        const auto rb = eng::detail::cFromChars(first, first + c.text.size(), b);
        EXPECT_EQ(ra.ec == std::errc(), c.ok) << c.text;
        EXPECT_EQ(rb.ec == std::errc(), c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(rb.ptr - first, static_cast<long>(c.used)) << c.text;
        EXPECT_EQ(ra.ptr, rb.ptr) << c.text;
        EXPECT_EQ(a, b) << c.text;
    }
}
