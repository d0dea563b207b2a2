// Checks assets/menu/goals.json and writes the header that builds it into the program; a faulty
// file fails the build with the first fault named.
#include <fstream>
#include <iostream>
#include <sstream>

#include "progress/goals_data.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: check_goals GOALS_JSON OUT_HEADER\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 1;
    }
    std::string error;
    if (!rummy::parseGoalsData(text.str(), error)) {
        std::cerr << argv[1] << ": " << error << "\n";
        return 1;
    }
    if (text.str().find(")goals_json\"") != std::string::npos) {
        std::cerr << argv[1] << ": holds the header's closing mark\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out << "#pragma once\n// Made when built from assets/menu/goals.json, after checking it.\n"
           "#include <string_view>\n\nnamespace rummy {\ninline constexpr std::string_view "
           "kGoalsJson = R\"goals_json("
        << text.str() << ")goals_json\";\n}\n";
    return out ? 0 : 1;
}
