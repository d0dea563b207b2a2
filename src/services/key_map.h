#pragma once
// The keyboard's controls, one list for `--help` and for the how-to-play page. The keys are
// named as printed on the keys (the same in every language); what they do is a screen text.
#include <span>
#include <string>
#include <string_view>

namespace rummy {

struct KeyMapRow {
    std::string_view keys;  // "G", "U, Ctrl+Z"
    std::string_view text;  // the key of what it does in strings.tsv
};

// The table's keys first, then those of the menus and panels.
std::span<const KeyMapRow> keyMap();
// The list in English, one key a line, for --help.
std::string keyMapHelp();

}  // namespace rummy
