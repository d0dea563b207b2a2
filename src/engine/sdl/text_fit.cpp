#include "engine/sdl/text_fit.h"

#include <algorithm>
#include <cmath>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/sdl/renderer.h"

namespace eng {
namespace {

struct Box {
    float left, bottom, right, top;
};

// A node's rectangle on the screen (the box round it, should it be turned).
Box screenBox(const Affine& xf, Vec2 size) {
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    for (float x : {-size.x / 2, size.x / 2})
        for (float y : {-size.y / 2, size.y / 2}) {
            const Vec3 p = xf.apply({x, y, 0});
            b.left = std::min(b.left, p.x);
            b.right = std::max(b.right, p.x);
            b.bottom = std::min(b.bottom, p.y);
            b.top = std::max(b.top, p.y);
        }
    return b;
}

// The path a script names it by: from below the scene's root.
std::string pathOf(const Node& n) {
    std::string path = n.name();
    for (const Node* p = n.parent(); p && p->parent() && p->parent()->parent(); p = p->parent())
        path = p->name() + "/" + path;
    return path;
}

// How far the ink stands out of `b`, side by side; empty when it does not.
std::string overhang(const SdlRenderer::InkBox& ink, const Box& b, float tolerance,
                     const std::string& what) {
    std::string out;
    const auto side = [&](float by, const char* where) {
        if (by <= tolerance) return;
        out += out.empty() ? "ink " : ", ";
        out += std::to_string(static_cast<int>(std::ceil(by))) + " px " + where + " " + what;
    };
    side(ink.top - b.top, "above");
    side(b.bottom - ink.bottom, "below");
    side(b.left - ink.left, "left of");
    side(ink.right - b.right, "right of");
    return out;
}

// The plate a label sits on: the nearest object above it drawing a picture under the middle
// of its box (a caption beside an icon is not on the icon).
const Node* plateOf(const Node& label, const Box& box) {
    const float x = (box.left + box.right) / 2, y = (box.bottom + box.top) / 2;
    for (const Node* p = label.parent(); p; p = p->parent()) {
        const auto* pic = p->get<Picture>();
        if (!pic || !pic->enabled() || pic->color.a <= 0) continue;
        const Box b = screenBox(p->worldMatrix(), p->size());
        if (x >= b.left && x <= b.right && y >= b.bottom && y <= b.top) return p;
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> textsOutOfPlace(Engine& engine, SdlRenderer& renderer, float tolerance) {
    std::vector<std::string> faults;
    DrawList list;
    engine.buildDrawList(list);
    for (const DrawCommand& c : list) {
        if (c.kind != DrawCommand::Kind::Text || !c.label || !c.label->shrinkToFit) continue;
        if (c.color.a <= 0) continue;  // faded out
        const auto ink = renderer.textInk(c);
        if (!ink) continue;
        const Node& n = c.label->node();
        const std::string who = pathOf(n) + " '" + c.label->text() + "': ";
        const Box box = screenBox(c.xf, c.size);
        if (std::string over = overhang(*ink, box, tolerance, "its box"); !over.empty())
            faults.push_back(who + over);
        if (const Node* plate = plateOf(n, box)) {
            const Box b = screenBox(plate->worldMatrix(), plate->size());
            if (std::string over = overhang(*ink, b, tolerance, "its plate " + pathOf(*plate));
                !over.empty())
                faults.push_back(who + over);
        }
    }
    return faults;
}

}  // namespace eng
