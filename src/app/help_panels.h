#pragma once
// The how-to-play page as a panel over a dimmed screen, for the menu and the table alike, with
// its own close button; it starts hidden. Objects scripts use:
//   <parent>/HowToPlayPanel                       shown while the page is open
//   <parent>/HowToPlayPanel/HowToPlay/English, Hindi, Gujarati   the page of each language
//   <parent>/HowToPlayPanel/HowToPlay/Close
//   <parent>/HowToPlayPanel/HowToPlay/RulesTab, KeysTab   the rules (shown on opening), the key map
//   <parent>/HowToPlayPanel/HowToPlay/Keys/Row1..14       the key map's rows: Cap/Key and Does
//   <parent>/HowToPlayPanel/HowToPlay/GuidedGame          the offer of the guided game, if any
#include <functional>

#include "engine/node.h"
#include "ui/kit.h"

namespace rummy {

// With `guided`, the page offers the guided first game (GuidedGame at its foot), which it starts.
eng::Node* buildHowToPlayPanel(eng::Node* parent, ui::Keep* keep,
                               std::function<void()> guided = {});

}  // namespace rummy
