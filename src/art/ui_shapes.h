#pragma once
// Interface pictures drawn in code: rounded panels with a vertical gradient and a border,
// circles, rings, a few icons and the built-in avatars. Each picture is made once per look and
// size and kept for the run, so scenes can ask for them freely. Pictures are drawn at twice the
// logical size so they stay smooth when the window is larger than 1280 x 720.
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/render_list.h"

namespace rummy::ui {

struct PanelStyle {
    eng::Color top{1, 1, 1, 1};     // fill at the top edge
    eng::Color bottom{1, 1, 1, 1};  // fill at the bottom edge
    float radius = 12;              // corner radius, logical pixels
    float border = 0;               // border width, logical pixels
    eng::Color borderColor{0, 0, 0, 0};
};

// A rounded panel of w x h logical pixels.
eng::SpritePtr panel(int w, int h, const PanelStyle& style);
// A filled disc and a ring (`thickness` wide, inside the diameter).
eng::SpritePtr disc(int diameter, eng::Color c);
eng::SpritePtr ring(int diameter, float thickness, eng::Color c);
// A prize wheel: `sectors` slices alternating `a` and `b`, their edges half a slice either side
// of the top, split by thin `line` spokes.
eng::SpritePtr wheel(int diameter, int sectors, eng::Color a, eng::Color b, eng::Color line);
// A soft glow: a ring fading outwards, for turn markers.
eng::SpritePtr glow(int diameter, float thickness, eng::Color c);

// A chart's line through `points` (logical pixels from the bottom left, x rising) with a fill
// under it fading from `fillTop` at the top of the picture to `fillBottom` at its foot. Drawn
// afresh for every call: it shows the player's own figures, so it is not kept.
eng::SpritePtr chartLine(int w, int h, const std::vector<eng::Vec2>& points, float thickness,
                         eng::Color line, eng::Color fillTop, eng::Color fillBottom);

enum class Icon { SoundOn, SoundOff, Info, Check, Cross };
// A white icon on a transparent ground, `size` logical pixels square.
eng::SpritePtr icon(Icon which, int size);

// The built-in avatars: distinct portraits on coloured discs. avatarCount() of them; an
// index outside the range gives avatar 0.
int avatarCount();
eng::SpritePtr avatar(int index);

}  // namespace rummy::ui
