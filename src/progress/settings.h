#pragma once
// The main menu's settings panel: the sound switch, the three language buttons and the slide of
// the panel itself.
#include <array>

#include "engine/components.h"
#include "engine/node.h"

namespace rummy {

class SlidePanel;
namespace ui {
class OnOffSwitch;
}

class Settings : public eng::Behaviour {
  public:
    static inline Settings* instance = nullptr;
    SlidePanel* animator = nullptr;
    static constexpr const char* SlideIn = "slideIn";
    ui::OnOffSwitch* audioToggle = nullptr;
    // English, Hindi, Gujarati.
    std::array<eng::Button*, 3> languageBtn{};

    // "sound" written back as 1 unless it was 0; the sound player and the switch follow it.
    void setupAudio();
    // The switch was flipped.
    void toggleAudio();
    // The current language's button cannot be pressed, the other two can.
    void setLangButtons();
    // A language button: 3 Gujarati, 2 Hindi, anything else English. Stores the choice, tells the
    // app, reloads the main menu.
    void setFonts(int i);
    void TogglePanel(bool state);

  protected:
    void awake() override;
    void start() override;
    void onDestroy() override;
};

}  // namespace rummy
