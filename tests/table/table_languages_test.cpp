// Every text of the table, its popups, banners and score board in the chosen language: keyed
// labels found in the table, Indian texts in their own script, and nothing left in English
// but names and amounts.
#include <regex>
#include <string>
#include <vector>

#include "game_fixture.h"
#include "services/localization_manager.h"
#include "ui/localized_text.h"

using namespace rummy;
using rummy::gametest::GameTest;

namespace {

bool hasLatinLetter(const std::string& s) {
    for (unsigned char c : s)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return true;
    return false;
}

// Whether the UTF-8 text holds a letter of the script: Devanagari U+0900.. (E0 A4/A5) or
// Gujarati U+0A80.. (E0 AA/AB).
bool hasScript(const std::string& s, const std::string& language) {
    const unsigned char lo = language == "Hindi" ? 0xA4 : 0xAA;
    for (size_t i = 0; i + 1 < s.size(); ++i)
        if (static_cast<unsigned char>(s[i]) == 0xE0 &&
            (static_cast<unsigned char>(s[i + 1]) & 0xFE) == lo)
            return true;
    return false;
}

// The text with its coin amounts ("$ 10 K", "$ 1.5 L") taken out: amounts stay as the game
// writes them in every language.
std::string withoutAmounts(const std::string& s) {
    static const std::regex amount(R"(\$ -?[0-9.]+( K| L| Cr)?)");
    return std::regex_replace(s, amount, "");
}

}  // namespace

class TableLanguages : public GameTest {
  protected:
    // Names and amounts are not translated: the player's and the opponents' names, the purse
    // and the stake ("10* pt", as the game has always written it).
    bool mayStayLatin(const std::string& text) {
        if (text.find("* pt") != std::string::npos || text.rfind("$ ", 0) == 0) return true;
        std::vector<std::string> names = {"Tester"};
        for (int seat = 1; seat < 4; ++seat)
            if (Bot* b = bot(seat)) names.push_back(b->playerName);
        for (std::string n : names) {
            if (text.find(n) != std::string::npos) return true;
            for (char& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (text.find(n) != std::string::npos) return true;
        }
        return false;
    }

    void checkLabels(const std::string& where) {
        SCOPED_TRACE(language + ", " + where);
        int keyed = 0;
        e().sceneRoot().forEachDescendant([&](eng::Node& n) {
            auto* l = n.get<eng::Label>();
            if (!n.activeInHierarchy() || !l || l->text().empty()) return;
            const std::string& text = l->text();
            SCOPED_TRACE(n.name() + ": " + text);
            EXPECT_EQ(text.find(LocalizationManager::kNotFound), std::string::npos);
            const bool isKeyed = n.get<LocalizedText>() || n.get<LocalizedTextEdited>();
            keyed += isKeyed;
            if (language == "English") return;
            if (isKeyed) EXPECT_TRUE(hasScript(text, language));
            if (hasLatinLetter(withoutAmounts(text))) EXPECT_TRUE(mayStayLatin(text));
        });
        EXPECT_GT(keyed, 0);
    }
};

TEST_F(TableLanguages, EveryTextIsInTheChosenLanguage) {
    for (const char* chosen : {"English", "Hindi", "Gujarati"}) {
        language = chosen;
        open(4, 10);
        untilMyTurn();
        checkLabels("the player's turn");  // hint, seats, verdicts, add-here pills, buttons

        // The panels that open later: the rules, the popups, the banners.
        for (const char* path : {"Game/MeldInfo", "Game/WarningPopup", "Game/RateUsPopup"})
            find(path)->setActive(true);
        for (Bot* b = bot(1); b; b = nullptr) board().declareBannerTemplate(b->node());
        board().declareBannerTemplate(user().node());
        step();
        checkLabels("panels and banners");
        for (const char* path : {"Game/MeldInfo", "Game/WarningPopup", "Game/RateUsPopup"})
            find(path)->setActive(false);

        board().isDecalred = true;
        board().winner = 4;
        ScoreBoard::instance->ShowScoreBoard();
        step();
        checkLabels("the score board");
    }
}
