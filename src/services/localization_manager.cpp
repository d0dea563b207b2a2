/*
 * Finds interface texts by key and language and fills their numbered placeholders. Text searches
 * the live manager's table or the built-in one through Find, and Format hands the result to Fill.
 * The language is read from the preferences on each call, so nothing here has to be refreshed when
 * it changes.
 */
#include "services/localization_manager.h"

#include "store/user_prefs.h"

namespace rummy {

std::string_view LocalizationManager::Find(std::span<const LocalizationData> table,
                                           std::string_view key, std::string_view language) {
    for (const LocalizationData& row : table) {
        if (row.Key != key) continue;
        // A fresh install has no language yet: English rather than a screen of "not found".
        if (language == "English" || language.empty()) return row.ValueE;
        if (language == "Hindi") return row.ValueH;
        if (language == "Gujarati") return row.ValueG;
        // The key was found but the language is none of the three; later rows are not tried.
        return kNotFound;
    }
    return kNotFound;
}

std::string LocalizationManager::GetStringFromKey(std::string_view key) const {
    return std::string(Find(dataDictionary, key, UserPrefs::Language.get()));
}

std::string LocalizationManager::Text(std::string_view key) {
    if (instance) return instance->GetStringFromKey(key);
    return std::string(Find(BuiltInLocalizationTable(), key, UserPrefs::Language.get()));
}

// Works in one pass and does not rescan inserted text, so an argument containing "{0}" stays
// literal. "Hi {0} {1}" with the single argument "Ann" gives "Hi Ann {1}".
std::string LocalizationManager::Fill(std::string_view text,
                                      std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size() + 16);
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '{') {
            size_t end = i + 1, n = 0;
            while (end < text.size() && text[end] >= '0' && text[end] <= '9')
                n = n * 10 + static_cast<size_t>(text[end++] - '0');
            // Needs a digit, a closing brace and an existing argument; otherwise the '{' is copied
            // as text.
            if (end > i + 1 && end < text.size() && text[end] == '}' && n < args.size()) {
                out += args.begin()[n];
                i = end;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string LocalizationManager::Format(std::string_view key,
                                        std::initializer_list<std::string_view> args) {
    return Fill(Text(key), args);
}

std::string LocalizationManager::CurrentFont() {
    const std::string language = UserPrefs::Language.get();
    if (language == "Hindi") return instance ? instance->fontHindi : "hindi";
    if (language == "Gujarati") return instance ? instance->fontGujarati : "gujarati";
    return instance ? instance->fontEnglish : "latin";
}

}  // namespace rummy
