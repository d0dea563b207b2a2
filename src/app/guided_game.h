#pragma once
// The guided first game: a prepared deal on a two-seat table in which a bubble says, step by
// step, how to draw, make a pure sequence, use the joker, make a set and declare, and a gold
// ring points at the control (or card) to press next. Each step follows the hand as it is, so
// an undo goes back a step and cards grouped early skip one. Skip leaves for the menu at any
// step. It plays like a replay (BoardManager::playback): it pays nothing, counts no game,
// advances no goal, shows no advert and keeps no log. Objects scripts use:
//   Game/Guide/Bubble/Text, Step, Tip          the words of the step
//   Game/Guide/Bubble/Next, Skip, Menu         its controls (Menu once the lesson is over)
//   Game/Guide/Ring                            round the control to press, while there is one
#include <string>

#include "engine/node.h"

namespace rummy {

// The guide's step, in order.
enum class GuideStep { Intro, Draw, Pure, Joker, Set, Run, Declare, Done, OnYourOwn };

// Asks the next Game scene to be the guided game and loads it.
void startGuidedGame();
// The game scene's side: true, once, when this scene is the guided game (its deal prepared).
bool takeGuidedGame();
// The bubble, the ring and the steps, over the table and under its settings panel.
void addGuideParts(eng::Node& game);

}  // namespace rummy
