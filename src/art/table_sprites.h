#pragma once
// The generated avatars and table pieces (art/ui_art.h) as pictures, each loaded once for the
// run. A tree without the generated files gets pictures drawn in code instead, so the table still
// shows every piece.
#include "art/ui_art.h"
#include "engine/math.h"
#include "engine/render_list.h"

namespace rummy {

eng::SpritePtr uiSprite(UiPiece piece);
// The logical size a piece is meant to be shown at (half its pixels).
eng::Vec2 uiLogicalSize(UiPiece piece);
// Built-in avatar `i`; avatar 0 for an index outside 0..avatarCount() - 1.
eng::SpritePtr avatarSprite(int i);

}  // namespace rummy
