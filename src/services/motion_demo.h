#pragma once
#include "engine/node.h"

namespace rummy {
// A small scene to look at the motion routines and the toast: a card that flies between two
// points with TranslateTo2, grows on arrival and shrinks back, while a toast at the bottom says
// what is happening (a new one every cycle, so one is always on screen). Objects: "Felt",
// "Title", "MoveObject", "Card", "Demo"; toasts appear as "Message" at the scene root.
void buildMotionDemo(eng::Node& root);
}  // namespace rummy
