/*
 * Builds short messages and lays them over the current scene for a limited time. ShowToast has the
 * installed template build a subtree, raises it above its siblings, writes the text on a label
 * found from the root's first child, moves that child to its place and schedules removal of the
 * whole subtree. The template is one process-wide function, buildMessage until setTemplate
 * replaces it. buildMessage composes its pill from a plain fill and two round ends, whose sprites
 * are made once and shared.
 */
#include "services/toast.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/render_list.h"

namespace rummy {

using eng::Node;
using eng::Vec2;
using eng::Vec3;

namespace {
Toast::Template g_template = buildMessage;

constexpr int kFontSize = 26;
constexpr float kHeight = 64;
// Opaque, so the fill can run under the caps and no seam shows where they meet.
const eng::Color kBackdrop = eng::Color::bytes(34, 34, 34);

// One end of the pill: a half disc, antialiased, white (the picture's colour tints it).
eng::SpritePtr capSprite(bool left) {
    // Half as wide as high, so a half disc of radius 32 fills it. The disc's centre lies on the
    // edge that meets the fill: x = 32 for the left cap, x = 0 for the right.
    constexpr int kW = 32, kH = 64;
    std::vector<uint8_t> px(kW * kH * 4);
    const float r = kH / 2.f, cx = left ? kW : 0, cy = r;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            // Turns the distance from pixel centre to disc centre into opacity across a one-pixel
            // rim: 31.5 gives 1, 32 gives 0.5, 32.5 gives 0.
            const float cover = std::clamp(r - d + 0.5f, 0.f, 1.f);
            uint8_t* p = &px[(y * kW + x) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(cover * 255));
        }
    }
    return eng::Sprite::fromPixels(left ? "toast-cap-left" : "toast-cap-right", kW, kH,
                                   std::move(px));
}

const eng::SpritePtr& cap(bool left) {
    static const eng::SpritePtr l = capSprite(true), r = capSprite(false);
    return left ? l : r;
}

// Counts UTF-8 characters by skipping continuation bytes (binary 10xxxxxx), so a two-byte "é"
// widens the panel by one character, not two.
size_t codePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

Node* piece(Node* parent, const char* name, Vec3 pos, Vec2 size, const eng::SpritePtr& sprite) {
    Node* n = parent->addChild(name);
    n->setLocalPosition(pos);
    n->setSize(size);
    auto* p = n->add<eng::Picture>();
    p->sprite = sprite;
    p->color = kBackdrop;
    p->raycastTarget = false;  // a toast never takes taps from what lies under it
    return n;
}
}  // namespace

Node* buildMessage(Node& parent, const std::string& msg) {
    Node* root = parent.addChild("Message");
    root->setSize({eng::Engine::kWidth, eng::Engine::kHeight});
    // Estimates 13.52 units per character plus 80 of padding: 20 characters give 350.4, while 10
    // give 215.2 and are raised to 260. From 83 characters on the width stays at 1200.
    const float width = std::clamp(codePoints(msg) * kFontSize * 0.52f + 80.f, 260.f, 1200.f);
    Node* panel = root->addChild("Panel");
    panel->setSize({width, kHeight});
    const float half = width / 2, capW = kHeight / 2;
    // The fill reaches a pixel under each cap, which is drawn over it.
    piece(panel, "Fill", {0, 0, 0}, {width - 2 * capW + 2, kHeight}, nullptr);
    piece(panel, "Left", {-half + capW / 2, 0, 0}, {capW, kHeight}, cap(true));
    piece(panel, "Right", {half - capW / 2, 0, 0}, {capW, kHeight}, cap(false));
    Node* text = panel->addChild("Text");
    text->setSize({width - capW, kHeight});
    auto* label = text->add<eng::Label>();
    label->setFontSize(kFontSize);
    label->setText(msg);
    label->color = eng::Color::white();
    return root;
}

Toast::Placement Toast::placement(POSITION position) {
    if (position == POSITION::TOP) return {{0.5f, 1}, {0.5f, -100}};
    return {{0.5f, 0}, {0.5f, 100}};
}

// The anchor picks a point of the screen and the offset moves it in units: TOP gives half the
// width and kHeight - 100, BOTTOM the same x and 100.
Vec3 Toast::panelPosition(POSITION position) {
    const Placement p = placement(position);
    return {p.anchor.x * eng::Engine::kWidth + p.offset.x,
            p.anchor.y * eng::Engine::kHeight + p.offset.y, 0};
}

float Toast::seconds(LENGTH length) {
    switch (length) {
        case LENGTH::MEDIUM:
            return 2;
        case LENGTH::SHORT:
            return 1;
        default:
            return 3;  // LONG and anything else
    }
}

void Toast::setTemplate(Template t) {
    g_template = std::move(t);
}
void Toast::useDefaultTemplate() {
    g_template = buildMessage;
}

void Toast::ShowToast(const std::string& msg, POSITION position, LENGTH length) {
    if (!g_template || !eng::Engine::hasCurrent()) return;
    Node& scene = eng::Engine::current().sceneRoot();
    Node* copy = g_template(scene, msg);
    if (!copy) return;
    copy->setAsLastSibling();  // over everything the scene has so far, and over earlier toasts
    Node* panel = copy->child(0);
    // A template result without a panel is removed at once, because the timed removal below is
    // never reached for it.
    if (!panel) {
        eng::destroy(copy);
        return;
    }
    if (auto* label = panel->getInChildren<eng::Label>(true)) label->setText(msg);
    panel->setPosition(panelPosition(position));
    eng::destroy(copy, seconds(length));
}

}  // namespace rummy
