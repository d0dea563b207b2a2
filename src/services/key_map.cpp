/*
 * Holds the fixed table of keys and renders it as help text, looking up each description in the
 * built-in English strings.
 */
#include "services/key_map.h"

#include "services/localization_manager.h"

namespace rummy {
namespace {
constexpr KeyMapRow kRows[] = {
    {"Left, Right", "keys.move"},     {"Up, Down", "keys.rows"},      {"Space", "keys.select"},
    {"G", "keys.group"},              {"D", "keys.discard"},          {"Enter", "keys.declare"},
    {"S", "keys.sort"},               {"U, Ctrl+Z", "keys.undo"},     {"H", "keys.hint"},
    {"N", "keys.draw"},               {"O", "keys.pick"},             {"Tab, Shift+Tab", "keys.tab"},
    {"Enter, Space", "keys.press"},   {"Escape", "keys.back"},
};
}  // namespace

std::span<const KeyMapRow> keyMap() { return kRows; }

std::string keyMapHelp() {
    std::string s = "keys:\n";
    for (const KeyMapRow& r : kRows) {
        std::string line = "  " + std::string(r.keys);
        // Pads the key column to 20 characters and would cut a longer one; "Tab, Shift+Tab" with
        // its indent takes 16, leaving 4 spaces.
        line.resize(20, ' ');
        line += LocalizationManager::Find(BuiltInLocalizationTable(), r.text, "English");
        s += line + "\n";
    }
    return s;
}

}  // namespace rummy
