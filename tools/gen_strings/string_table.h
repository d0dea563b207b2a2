#pragma once
// The screen texts' data file: one row a line, key, English, Hindi and Gujarati separated by
// tabs. Blank lines and lines starting with '#' are skipped. In a text, \n is a line break,
// \t a tab and \\ a backslash. Every problem is reported with its line, so a bad edit fails
// the build where it was made.
#include <string>
#include <string_view>
#include <vector>

namespace strings {

struct Row {
    std::string key, english, hindi, gujarati;
    int line = 0;
};

struct Problem {
    int line = 0;
    std::string what;
};

struct Table {
    std::vector<Row> rows;
    std::vector<Problem> problems;  // empty when the file is good
};

Table parse(std::string_view text);

// "file:line: what" lines, one per problem.
std::string describe(const std::vector<Problem>& problems, std::string_view file);

// The C++ source of the table the game is built with.
std::string toCpp(const std::vector<Row>& rows);

}  // namespace strings
