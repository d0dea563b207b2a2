#pragma once
// The how-to-play page as a panel over a dimmed screen, for the menu and the table alike, with
// its own close button; it starts hidden. Objects scripts use:
//   <parent>/HowToPlayPanel                       shown while the page is open
//   <parent>/HowToPlayPanel/HowToPlay/English, Hindi, Gujarati   the page of each language
//   <parent>/HowToPlayPanel/HowToPlay/Close
//   <parent>/HowToPlayPanel/HowToPlay/RulesTab, KeysTab   the rules (shown on opening), the key map
//   <parent>/HowToPlayPanel/HowToPlay/Keys/Row1..14       the key map's rows: Cap/Key and Does
#include "engine/node.h"
#include "ui/kit.h"

namespace rummy {

eng::Node* buildHowToPlayPanel(eng::Node* parent, ui::Keep* keep);

}  // namespace rummy
