// The fixed tables' data file: the built-in one is sound, and faulty ones are refused with the
// fault named.
#include "progress/fixed_tables.h"

#include <gtest/gtest.h>

#include <set>

#include "rules/stakes.h"
#include "services/localization_manager.h"

using namespace rummy;

TEST(FixedTables, TheBuiltInListIsSound) {
    std::string error;
    // Parsed here again from the same text, so that a failure can print the parser's own message.
    const auto list = parseFixedTables(fixedTablesJson(), error);
    ASSERT_TRUE(list) << error;
    EXPECT_EQ(fixedTables().size(), list->size());
    // Cheapest first, and the dearest asks for more than a first purse, so the list shows both.
    for (size_t i = 1; i < list->size(); ++i) EXPECT_LT((*list)[i - 1].points, (*list)[i].points);
    EXPECT_LE(StakeRules::fixedMinCoins(list->front().points), 10000);
    EXPECT_GT(StakeRules::fixedMinCoins(list->back().points), 10000);
    // Titles are keys into the text table, so a new table needs its title in all three languages.
    for (const FixedTable& t : *list)
        for (const char* lang : {"English", "Hindi", "Gujarati"})
            EXPECT_NE(LocalizationManager::Find(BuiltInLocalizationTable(), t.title, lang),
                      LocalizationManager::kNotFound)
                << t.title << " in " << lang;
}

// Each fault is a fragment of the message, so the wording around it may change. Points must be a
// whole JSON number: the text "50" and 50.5 are both refused. 9 is one below the lowest value
// allowed. Tables are numbered from 1 in messages, so a repeated id is reported on table 2, where
// it appears again, and not on the first one.
TEST(FixedTables, FaultyListsAreRefusedWithTheFaultNamed) {
    const struct {
        const char* json;
        const char* fault;
    } cases[] = {
        {"[", "not valid JSON"},
        {"{}", "array of 1 to"},
        {"[]", "array of 1 to"},
        {R"([{"id":"A","title":"menu.table.club"}])", "table 1: needs"},
        {R"([{"id":"A","title":"menu.table.club","points":"50"}])", "table 1: needs"},
        {R"([{"id":"A","title":"menu.table.club","points":50.5}])", "table 1: needs"},
        {R"([{"id":"A/../B","title":"menu.table.club","points":50}])", "letters and digits"},
        {R"([{"id":"A","title":"menu.table.club","points":50},
             {"id":"A","title":"menu.table.gold","points":60}])",
         "table 2: the id 'A' is used twice"},
        {R"([{"id":"A","title":"No such key","points":50}])", "not a key"},
        {R"([{"id":"A","title":"menu.table.club","points":9}])", "points must be 10 to"},
        {R"([{"id":"A","title":"menu.table.club","points":15339169}])", "points must be 10 to"},
    };
    for (const auto& c : cases) {
        // A new string for every row, so a message left from an earlier row cannot match.
        std::string error;
        EXPECT_FALSE(parseFixedTables(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " gave: " << error;
    }
    std::string error;
    std::string seven = "[";
    // The ids run from T0 to T6 and the comma goes before every entry but the first, so the text
    // is valid JSON with no id used twice, and the refusal has to come from another rule.
    for (int i = 0; i < 7; ++i)
        seven += std::string(i ? "," : "") + R"({"id":"T)" + std::to_string(i) +
                 R"(","title":"menu.table.club","points":50})";
    EXPECT_FALSE(parseFixedTables(seven + "]", error));
}
