/*
 * Keeps labels in step with the chosen language. Two components listen for the font change event
 * and answer it by setting the font and then looking their key up again: LocalizedText also sets
 * the font size, LocalizedTextEdited leaves it alone. keyLabel picks between them by the room a
 * label has.
 */
#include "ui/localized_text.h"

#include <cmath>

#include "services/localization_manager.h"
#include "store/user_prefs.h"

namespace rummy {
namespace {

void applyText(eng::Node& n, const std::string& key) {
    // A label without a key keeps the text it has; only its font follows the language.
    if (key.empty()) return;
    if (auto* l = n.get<eng::Label>()) l->setText(LocalizationManager::Text(key));
}

}  // namespace

void LocalizedText::onEnable() {
    changed_ = LocalizationManager::OnChangeFonts.subscribe([this] { setFonts(); });
}

void LocalizedText::start() {
    // The authored size is read once, before setFonts first changes it here. Later changes start
    // from this base, so the extra size does not add up from one language switch to the next.
    if (auto* l = node().get<eng::Label>()) fontSize = static_cast<float>(l->fontSize());
    setFonts();
}

void LocalizedText::setFonts() {
    auto* l = node().get<eng::Label>();
    if (!l) return;
    const std::string language = UserPrefs::Language.get();
    const LocalizationManager* m = LocalizationManager::instance;
    const int base = static_cast<int>(std::lround(fontSize));
    if (language == "English") {
        l->setFontSize(base);
        l->setFont(m ? m->fontEnglish : "latin");
    } else if (language == "Hindi") {
        l->setFontSize(base + kIndicExtraSize);
        l->setFont(m ? m->fontHindi : "hindi");
    } else if (language == "Gujarati") {
        l->setFontSize(base + kIndicExtraSize);
        l->setFont(m ? m->fontGujarati : "gujarati");
    } else {
        l->setFont(m ? m->fontEnglish : "latin");  // not chosen yet: the authored size stays
    }
    setText();
}

void LocalizedText::setText() {
    applyText(node(), key);
}

bool LocalizedText::onMessage(std::string_view name) {
    if (name != "setFonts") return false;
    setFonts();
    return true;
}

void LocalizedTextEdited::onEnable() {
    changed_ = LocalizationManager::OnChangeFonts.subscribe([this] { setFonts(); });
}

void LocalizedTextEdited::setFonts() {
    const std::string language = UserPrefs::Language.get();
    // Picks the font by position: 0 for English or no choice yet, 1 for Hindi, 2 for Gujarati, so
    // customeFonts needs three entries.
    const int number = language == "Hindi" ? 1 : language == "Gujarati" ? 2 : 0;
    if (auto* l = node().get<eng::Label>()) l->setFont(customeFonts[number]);
    setText();
}

void LocalizedTextEdited::setText() {
    applyText(node(), key);
}

eng::Label* keyLabel(eng::Label* label, std::string_view key, TextRoom room) {
    // Writes the text at once, without waiting for the component added below to do it. That
    // component gets its own copy of the key, as the view may not outlive this call.
    label->setText(LocalizationManager::Text(key));
    label->shrinkToFit = true;  // a longer translation never spills out of its box
    if (room == TextRoom::Grows)
        label->node().add<LocalizedText>()->key = std::string(key);
    else
        label->node().add<LocalizedTextEdited>()->key = std::string(key);
    return label;
}

bool LocalizedTextEdited::onMessage(std::string_view name) {
    if (name != "setFonts") return false;
    setFonts();
    return true;
}

}  // namespace rummy
