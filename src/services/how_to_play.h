#pragma once
// The how-to-play page: three versions of the rules, one shown for the player's language each
// time the page becomes active.
#include <array>

#include "engine/node.h"

namespace rummy {

class HowToPlay : public eng::Behaviour {
  public:
    // [0] English, [1] Hindi, [2] Gujarati.
    std::array<eng::NodeRef, 3> texts;

    HowToPlay() = default;
    explicit HowToPlay(std::array<eng::NodeRef, 3> pages) : texts(std::move(pages)) {}

    // The page index for a language value: 1 "Hindi", 2 "Gujarati", 0 anything else.
    static int pageFor(const std::string& language);
    void showPageForLanguage();

  protected:
    void onEnable() override { showPageForLanguage(); }
};

// The page: a backdrop and the three texts under `parent`, with a HowToPlay on the page node.
eng::Node* buildHowToPlay(eng::Node& parent);

}  // namespace rummy
