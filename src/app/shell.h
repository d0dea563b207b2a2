#pragma once
// The pieces every scene of the shell shares: the scene controller with its loading overlay,
// the back-key quit panel, and the scenes' background.
#include "engine/node.h"

namespace rummy {

// Makes the run's scene controller under `root`, unless there is one already.
void addSceneController(eng::Node& root);
// The back-key quit confirmation (WindowManager) for a scene without a quit panel of its own.
void addWindowManager(eng::Node& root);
// A full-screen picture tagged "Background" (the controller dresses it after the load).
eng::Node* addBackground(eng::Node& parent);

}  // namespace rummy
