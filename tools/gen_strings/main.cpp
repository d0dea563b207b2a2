// gen_strings IN.tsv OUT.cpp: checks the screen texts and writes them as the game's table.
// Any problem fails the build with its line; the output is rewritten only when it changes.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "string_table.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_strings STRINGS.tsv OUT.cpp\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "gen_strings: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const strings::Table t = strings::parse(text);
    if (!t.problems.empty()) {
        std::fputs(strings::describe(t.problems, argv[1]).c_str(), stderr);
        return 1;
    }
    const std::string cpp = strings::toCpp(t.rows);
    std::ifstream old(argv[2], std::ios::binary);
    const std::string before{std::istreambuf_iterator<char>(old), std::istreambuf_iterator<char>()};
    if (before == cpp) return 0;
    const std::string tmp = std::string(argv[2]) + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << cpp;
        if (!out.flush()) {
            std::fprintf(stderr, "gen_strings: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::fprintf(stderr, "gen_strings: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
