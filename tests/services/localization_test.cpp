// The text table: lookups in each language, the built-in table's completeness, the manager's
// single instance, and filling numbers into texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.h"
#include "prefs_fixture.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"

using namespace rummy;

namespace {
constexpr LocalizationData kRows[] = {
    {"greet", "Hello", "नमस्ते", "નમસ્તે"},
    {"greet", "Second", "दूसरा", "બીજું"},
    {"reward_message", "You won", "", "તમને મળ્યા"},
    {"Greet", "Upper", "अपर", "અપર"},
};
}  // namespace

TEST(Localization, LooksUpTheFirstRowOfTheKeyInTheLanguage) {
    struct Case {
        const char* key;
        const char* language;
        std::string want;
    };
    const Case cases[] = {
        {"greet", "English", "Hello"},
        {"greet", "Hindi", "नमस्ते"},
        {"greet", "Gujarati", "નમસ્તે"},
        {"Greet", "English", "Upper"},  // keys are case-sensitive
        // An empty text is given as it stands, with no fallback to another language.
        {"reward_message", "Hindi", ""},
        {"greet ", "English", "No string Found"},  // no trimming
        {"missing", "English", "No string Found"},
        {"missing", "", "No string Found"},
        // Not chosen yet: English, rather than a screen of "No string Found".
        {"greet", "", "Hello"},
        // A value that is none of the three names.
        {"greet", "hindi", "No string Found"},
        {"greet", "French", "No string Found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / \"" + c.language + "\"");
        EXPECT_EQ(LocalizationManager::Find(kRows, c.key, c.language), c.want);
    }
}

TEST(Localization, TheManagerReadsTheStoredLanguageAndTheStoredValueStaysEmpty) {
    rummy::testing::FreshPrefs prefs;
    eng::Engine e;
    auto* m = e.sceneRoot().addChild("Localization")->add<LocalizationManager>();
    m->dataDictionary = kRows;
    EXPECT_EQ(m->GetStringFromKey("greet"), "Hello");
    EXPECT_EQ(UserPrefs::Language.get(), "");  // answering in English chooses nothing
    UserPrefs::Language = "Gujarati";
    EXPECT_EQ(m->GetStringFromKey("greet"), "નમસ્તે");
    EXPECT_EQ(LocalizationManager::Text("greet"), "નમસ્તે");  // through the live manager
    EXPECT_EQ(LocalizationManager::CurrentFont(), "gujarati");
}

TEST(Localization, ASecondManagerRemovesItselfAndTheNextTakesOverWhenTheFirstIsGone) {
    rummy::testing::FreshPrefs prefs;
    eng::Engine e;
    eng::Node* first = e.sceneRoot().addChild("First");
    auto* m1 = first->add<LocalizationManager>();
    eng::Node* second = e.sceneRoot().addChild("Second");
    second->add<LocalizationManager>();
    e.step(1.f / 60);
    EXPECT_EQ(LocalizationManager::instance, m1);
    EXPECT_EQ(e.sceneRoot().find("Second"), nullptr);
    e.destroy(first);
    e.step(1.f / 60);
    EXPECT_EQ(LocalizationManager::instance, nullptr);
    // No manager at all: the built-in table still answers.
    EXPECT_EQ(LocalizationManager::Text("score.title"), "SCORE BOARD");
    auto* m3 = e.sceneRoot().addChild("Third")->add<LocalizationManager>();
    EXPECT_EQ(LocalizationManager::instance, m3);
}

TEST(Localization, RaisingTheChangeWithNoLabelDoesNothing) {
    EXPECT_EQ(LocalizationManager::OnChangeFonts.size(), 0u);
    LocalizationManager::OnFontsChanged();
}

// The data file is checked when the game is built; this pins what the game was built with.
TEST(Localization, EveryBuiltInKeyHasAllThreeTextsOnce) {
    const auto table = BuiltInLocalizationTable();
    ASSERT_FALSE(table.empty());
    std::set<std::string_view> keys;
    for (const LocalizationData& row : table) {
        SCOPED_TRACE(std::string(row.Key));
        EXPECT_FALSE(row.Key.empty());
        EXPECT_TRUE(keys.insert(row.Key).second) << "duplicate key";
        EXPECT_FALSE(row.ValueE.empty());
        EXPECT_FALSE(row.ValueH.empty());
        EXPECT_FALSE(row.ValueG.empty());
        // Indian texts are written in their own script, not left in English by mistake.
        EXPECT_NE(row.ValueH, row.ValueE);
        EXPECT_NE(row.ValueG, row.ValueE);
    }
    EXPECT_TRUE(keys.count("reward_message"));
}

TEST(Localization, FillsNumberedPlacesAndLeavesOtherBracesAlone) {
    struct Case {
        const char* text;
        std::string want;
    };
    const Case cases[] = {
        {"Cards {0}", "Cards 7"},   {"{1} after {0}", "X after 7"},
        {"{0}{0}", "77"},           {"{2} has no argument", "{2} has no argument"},
        {"{x} {} {0", "{x} {} {0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LocalizationManager::Fill(c.text, {"7", "X"}), c.want);
    }
}
