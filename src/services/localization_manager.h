#pragma once
// The interface's texts in English, Hindi and Gujarati. Every screen text the game authors has
// a key; the table of keys and texts is built into the game from assets/localization/
// strings.tsv (checked at build time), so nothing is read from disk for it. The chosen
// language is the preference "language": "English", "Hindi", "Gujarati", or empty until the
// player picks one.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/event.h"
#include "engine/node.h"

namespace rummy {

// One row of the table.
struct LocalizationData {
    std::string_view Key;
    std::string_view ValueE;  // English
    std::string_view ValueH;  // Hindi
    std::string_view ValueG;  // Gujarati
};

// The rows of strings.tsv, in the file's order.
std::span<const LocalizationData> BuiltInLocalizationTable();

class LocalizationManager final : public eng::Behaviour {
  public:
    static inline LocalizationManager* instance = nullptr;
    // Raised when the language changes; every active localized label re-applies itself.
    static inline eng::Event<> OnChangeFonts;
    static constexpr std::string_view kNotFound = "No string Found";

    // Font families of the three languages (see eng::TextStyle::family).
    std::string fontEnglish = "latin";
    std::string fontHindi = "hindi";
    std::string fontGujarati = "gujarati";
    // Searched in order, first match wins; no index is built (lookups are rare).
    std::span<const LocalizationData> dataDictionary = BuiltInLocalizationTable();

    // The text of `key` in the current language, or "No string Found" for a key not in the
    // table. While no language has been chosen the English text is given.
    std::string GetStringFromKey(std::string_view key) const;
    static std::string_view Find(std::span<const LocalizationData> table, std::string_view key,
                                 std::string_view language);

    // Through the live manager, or the built-in table when no scene has one.
    static std::string Text(std::string_view key);
    // Text(key) with {0}, {1}, ... replaced by `args` in order.
    static std::string Format(std::string_view key, std::initializer_list<std::string_view> args);
    static std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

    // The font family of the current language (the live manager's, else the defaults).
    static std::string CurrentFont();

    // Raises OnChangeFonts once; call right after a new language has been stored.
    static void OnFontsChanged() { OnChangeFonts.raise(); }

  protected:
    void awake() override { eng::SingleInstance<LocalizationManager>::claim(this); }
    void onDestroy() override { eng::SingleInstance<LocalizationManager>::release(this); }
};

}  // namespace rummy
