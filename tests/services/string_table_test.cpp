// The build step that checks the screen texts' data file: good rows come through in order,
// and every kind of bad row stops the build with its line.
#include "string_table.h"

#include <gtest/gtest.h>

#include <string>

TEST(StringTable, ReadsRowsInOrderSkippingCommentsAndBlankLines) {
    const strings::Table t = strings::parse(
        "# comment\n"
        "\n"
        "a\tOne\tएक\tએક\r\n"
        "b.c\tTwo\\nlines\tदो\tબે\\\\\n"
        "d\tLast {0}\tअंत {0}\tછેલ્લું {0}");  // no newline at the end
    ASSERT_TRUE(t.problems.empty()) << strings::describe(t.problems, "f");
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0].key, "a");
    EXPECT_EQ(t.rows[0].gujarati, "એક");  // the \r is not part of the text
    EXPECT_EQ(t.rows[0].line, 3);
    EXPECT_EQ(t.rows[1].english, "Two\nlines");
    EXPECT_EQ(t.rows[1].gujarati, "બે\\");
    EXPECT_EQ(t.rows[2].line, 5);
    const std::string cpp = strings::toCpp(t.rows);
    // Generated code has to escape the text again: the line break goes back to \n and the single
    // backslash is doubled.
    EXPECT_NE(cpp.find("{\"b.c\", \"Two\\nlines\", \"दो\", \"બે\\\\\"}"), std::string::npos);
}

TEST(StringTable, EachBadRowIsReportedWithItsLine) {
    struct Case {
        const char* text;
        int line;
        const char* says;
    };
    // Each text holds one fault and must give one problem, so a bad row may not set off follow-up
    // messages. A repeated key is reported at the second row, and a placeholder missing from one
    // language names that language.
    const Case cases[] = {
        {"a\tOne\tएक\tએક\na\tAgain\tफिर\tફરી\n", 2, "already defined on line 1"},
        {"# head\na\tOne\tएक\n", 2, "expected 4 columns"},
        {"a\tOne\tएक\tએક\textra\n", 1, "found 5"},
        {"a\tOne\tएक\n", 1, "found 3"},
        {"a\tOne\t\tએક\n", 1, "empty Hindi text"},
        {"a\t \tएक\tએક\n", 1, "empty English text"},
        {"a\tOne\tएक\t\n", 1, "empty Gujarati text"},
        {"\tOne\tएक\tએક\n", 1, "empty key"},
        {"a b\tOne\tएक\tએક\n", 1, "may hold only"},
        {"a\tOne\\q\tएक\tએક\n", 1, "unknown escape"},
        {"a\tCards {0}\tपत्ते\tપત્તાં {0}\n", 1, "Hindi text"},
        {"\n\na\tOne\tएक\t\xff\n", 3, "UTF-8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const strings::Table t = strings::parse(c.text);
        ASSERT_EQ(t.problems.size(), 1u) << strings::describe(t.problems, "f");
        EXPECT_EQ(t.problems[0].line, c.line);
        EXPECT_NE(t.problems[0].what.find(c.says), std::string::npos) << t.problems[0].what;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with file, line and colon.
        EXPECT_EQ(strings::describe(t.problems, "strings.tsv")
                      .rfind("strings.tsv:" + std::to_string(c.line) + ": ", 0),
                  0u);
    }
}

TEST(StringTable, EveryProblemOfAFileIsListed) {
    const strings::Table t = strings::parse("a\tOne\n\nb\tTwo\tदो\t\nc\tOk\tठीक\tઠીક\n");
    ASSERT_EQ(t.problems.size(), 2u);
    EXPECT_EQ(t.problems[0].line, 1);
    EXPECT_EQ(t.problems[1].line, 3);
    EXPECT_EQ(t.rows.size(), 1u);
}
