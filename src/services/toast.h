#pragma once
// The game's own short on-screen messages.
//
// Toast::ShowToast builds a copy of the "Message" template on top of the current scene, puts the
// text on its panel, places the panel from the position table and removes the copy after the
// time of its length (game time). Toasts do not queue: two shown close together are both on
// screen at the same place, the later one on top, each leaving on its own schedule. Leaving the
// scene removes them with it.
#include <functional>
#include <string>

#include "engine/math.h"
#include "engine/node.h"

namespace rummy {

class Toast {
  public:
    enum class POSITION : int { TOP = 0, BOTTOM = 1 };
    enum class LENGTH : int { LONG = 0, MEDIUM = 1, SHORT = 2 };

    static void ShowToast(const std::string& msg, POSITION position, LENGTH length);

    // Where a panel is placed: anchor (fractions of the screen, y up) plus offset (units).
    struct Placement {
        eng::Vec2 anchor, offset;
    };
    static Placement placement(POSITION position);
    // The panel's centre in world space.
    static eng::Vec3 panelPosition(POSITION position);
    // Seconds on screen: 3, 2, 1; any other value 3.
    static float seconds(LENGTH length);

    // The template: builds the toast subtree under `parent` for `msg` and returns its root; the
    // root's first child is the panel, with a text label on it or below it. An empty template
    // shows no toast.
    using Template = std::function<eng::Node*(eng::Node& parent, const std::string& msg)>;
    static void setTemplate(Template t);
    static void useDefaultTemplate();
};

// The "Message" template: a dark pill-shaped panel sized to the text, white text on it.
eng::Node* buildMessage(eng::Node& parent, const std::string& msg);

}  // namespace rummy
