/*
 * Builds the how-to-play page and picks which of its three texts is visible. The builder fills the
 * text array in the order pageFor numbers it, and each enabling of the page chooses again from the
 * stored language.
 */
#include "services/how_to_play.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "services/localization_manager.h"
#include "store/user_prefs.h"

namespace rummy {

int HowToPlay::pageFor(const std::string& language) {
    if (language == "Hindi") return 1;
    if (language == "Gujarati") return 2;
    return 0;
}

void HowToPlay::showPageForLanguage() {
    // Hiding all three first means a language changed since the last showing leaves no second text
    // visible.
    for (auto& t : texts)
        if (eng::Node* n = t.get()) n->setActive(false);
    if (eng::Node* n = texts[pageFor(UserPrefs::Language)].get()) n->setActive(true);
}

namespace {
// Used both as node names and as Find's language argument; the order must match pageFor's results.
const char* const kPageNames[3] = {"English", "Hindi", "Gujarati"};
}  // namespace

eng::Node* buildHowToPlay(eng::Node& parent) {
    eng::Node* page = parent.addChild("HowToPlay");
    page->setLocalPosition({eng::Engine::kWidth / 2, eng::Engine::kHeight / 2, 0});
    page->setSize({1000, 560});
    page->add<eng::Picture>()->color = eng::Color::bytes(12, 40, 28, 240);
    std::array<eng::NodeRef, 3> refs;
    for (int i = 0; i < 3; ++i) {
        eng::Node* n = page->addChild(kPageNames[i]);
        n->setSize({920, 500});
        auto* l = n->add<eng::Label>();
        // Each page holds its own language, whatever the player has chosen.
        l->setText(std::string(
            LocalizationManager::Find(BuiltInLocalizationTable(), "howto.page", kPageNames[i])));
        l->setFontSize(26);
        l->align = eng::Align::Left;
        l->wrap = true;
        refs[i] = n;
    }
    page->add<HowToPlay>(refs);
    return page;
}

}  // namespace rummy
