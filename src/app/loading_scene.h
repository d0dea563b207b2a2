#pragma once
#include "engine/node.h"

namespace rummy {

// The first scene of the app: the loading bar, the greeting, the hand-over to "MainMenu".
// Objects scripts use: Loading/Bar (with Loading/Bar/Fill), Loading/Title.
inline constexpr const char* kLoadingScene = "Loading";
void buildLoadingScene(eng::Node& root);

}  // namespace rummy
