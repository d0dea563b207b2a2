#pragma once
// Card pictures drawn in code, for a build or an install without the generated art files: each
// face set keeps its own colours so the sets stay apart, every face shows its index and a pip,
// backs and tables have their own colours. Pictures are 180 x 252 pixels (twice the hand size).
#include "engine/render_list.h"

namespace rummy::standin {

inline constexpr int kFaceWidth = 180, kFaceHeight = 252;

// Face `index` (0..52, the order of a face set) of set `set` (0..6).
eng::SpritePtr face(int set, int index);
eng::SpritePtr back(int k);
eng::SpritePtr table(int k);
eng::SpritePtr jokerBadge();

}  // namespace rummy::standin
