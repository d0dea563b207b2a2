/*
 * Keeps the stored sound and language choices in step with the menu's controls. The preferences
 * are the source: the handlers store a new value and then run the same refresh that runs at the
 * start, so the widgets only mirror what is stored. A language change also reloads the main menu.
 */
#include "progress/settings.h"

#include "engine/log.h"
#include "motion/slide_panel.h"
#include "progress/menu_ports.h"
#include "rules/enums.h"
#include "services/localization_manager.h"
#include "services/sound_manager.h"
#include "store/user_prefs.h"
#include "ui/on_off_switch.h"

namespace rummy {

void Settings::awake() {
    instance = this;
}

void Settings::onDestroy() {
    if (instance == this) instance = nullptr;
}

void Settings::start() {
    setupAudio();
    setLangButtons();
}

void Settings::setupAudio() {
    // Any stored value but 0 counts as on, so a 5 is written back as 1.
    const int sound = UserPrefs::Sound != 0 ? 1 : 0;
    UserPrefs::Sound = sound;
    SoundManager::soundStatus = sound == 1;
    if (SoundManager::instance) SoundManager::instance->showIcon();
    // Set without notifying, because toggleAudio calls this method and a notification could lead
    // back into it.
    if (audioToggle) audioToggle->setIsOnWithoutNotify(sound == 1);
}

void Settings::toggleAudio() {
    // With no switch wired this stores 0, which is sound off.
    UserPrefs::Sound = audioToggle && audioToggle->isOn() ? 1 : 0;
    setupAudio();
}

void Settings::setLangButtons() {
    const std::string current = UserPrefs::Language;
    // Same order as languageBtn, since one index serves both.
    const Language langs[] = {Language::English, Language::Hindi, Language::Gujarati};
    for (int i = 0; i < 3; ++i)
        if (languageBtn[i]) languageBtn[i]->interactable = current != languageName(langs[i]);
}

void Settings::setFonts(int i) {
    const Language lang = i == 3   ? Language::Gujarati
                          : i == 2 ? Language::Hindi
                                   : Language::English;
    UserPrefs::Language = languageName(lang);
    LocalizationManager::OnFontsChanged();  // the labels on screen first, then the scene's
    MenuPorts::FontsChanged();
    MenuPorts::LoadScene("MainMenu");
    setLangButtons();
}

void Settings::TogglePanel(bool state) {
    eng::Log::write("setting panel open");
    if (animator) animator->SetBool(SlideIn, state);
}

}  // namespace rummy
