#pragma once
// The fixed tables of the main menu's list: each with a stable id (its objects' name), a title
// and a stake. They come from assets/menu/fixed_tables.json, built into the program and checked
// when first read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rummy {

struct FixedTable {
    std::string id;     // letters and digits: the name of its row in the menu
    std::string title;  // the key of its title among the screen texts
    int points = 0;     // the stake, kMinStake .. StakeRules::kMaxFixedStake
};

// The list in a JSON text: an array of 1 to kMaxFixedTables objects {"id", "title", "points"},
// ids unique, titles keys of the screen texts. Nothing, with `error` naming the first fault, for
// anything else.
inline constexpr size_t kMaxFixedTables = 6;  // what the menu's list has room for
std::optional<std::vector<FixedTable>> parseFixedTables(std::string_view json, std::string& error);

// The built-in list (empty, with the fault logged, should the built-in file be faulty).
const std::vector<FixedTable>& fixedTables();
// The built-in file's text.
std::string_view fixedTablesJson();

}  // namespace rummy
