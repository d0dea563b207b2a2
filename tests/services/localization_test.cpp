// The text table: lookups in each language, the built-in table's completeness, the manager's
// single instance, and filling numbers into texts.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/engine.h"
#include "engine/sdl/text.h"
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

// One spelling per word on every screen (the glossary's table): the other spellings a reader
// saw in the table before, and the English card word where the glossary says पत्ता / પત્તું.
TEST(Localization, EveryRowWritesTheGlossarysSpelling) {
    const char* const hindi[] = {"मेन्यू", "कार्ड", "वफादार", "हफ्ता", "फिल्म", "फिक्स्ड", "आंकड़े"};
    const char* const gujarati[] = {"વિડિયો", "સેકંડ", "ટૅપ", "ગેમ્સ", "કાર્ડ", "મેનુ", "ડેઈલી"};
    for (const LocalizationData& row : BuiltInLocalizationTable()) {
        SCOPED_TRACE(std::string(row.Key));
        for (const char* w : hindi) EXPECT_EQ(row.ValueH.find(w), std::string_view::npos) << w;
        for (const char* w : gujarati) EXPECT_EQ(row.ValueG.find(w), std::string_view::npos) << w;
    }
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

// Nothing shows as a box: every letter of every text is in the face the renderer gives its
// script (Devanagari and Gujarati faces for the Indian letters), or else in the faces it falls
// back to (the Latin face, then the symbols face: "−", the suits).
TEST(Localization, EveryTextIsCoveredByTheFacesOfItsLanguage) {
    eng::TextRenderer text;
    TTF_Font* faces[4] = {text.font(eng::Face::Latin, eng::FontStyle::Bold, 20),
                          text.font(eng::Face::Devanagari, eng::FontStyle::Bold, 20),
                          text.font(eng::Face::Gujarati, eng::FontStyle::Bold, 20),
                          text.font(eng::Face::Symbols, eng::FontStyle::Bold, 20)};
    for (TTF_Font* f : faces) ASSERT_NE(f, nullptr) << "fonts-noto-core and fonts-dejavu-core";
    for (const LocalizationData& row : BuiltInLocalizationTable()) {
        const std::string_view texts[3] = {row.ValueE, row.ValueH, row.ValueG};
        for (int lang = 0; lang < 3; ++lang) {
            const std::string s(texts[lang]);
            std::u32string cps;
            for (size_t i = 0; i < s.size();) {
                const auto c = static_cast<unsigned char>(s[i]);
                const int len = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
                char32_t cp = len == 1 ? c : c & (0x3F >> (len - 1));
                for (int k = 1; k < len; ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
                cps.push_back(cp);
                i += len;
            }
            for (char32_t cp : cps) {
                if (cp == '\n' || cp == 0x200C || cp == 0x200D) continue;
                const bool indic = (cp >= 0x0900 && cp <= 0x097F) || (cp >= 0x0A80 && cp <= 0x0AFF);
                const bool covered = indic ? TTF_GlyphIsProvided32(faces[lang == 0 ? 1 : lang], cp)
                                           : TTF_GlyphIsProvided32(faces[0], cp) ||
                                                 TTF_GlyphIsProvided32(faces[3], cp);
                EXPECT_TRUE(covered)
                    << row.Key << " [" << lang << "] U+" << std::hex << static_cast<int>(cp);
                if (lang > 0 && indic) {
                    const bool right = lang == 1 ? cp <= 0x097F : cp >= 0x0A80;
                    EXPECT_TRUE(right) << row.Key << ": a letter of the other script";
                }
            }
        }
    }
}
