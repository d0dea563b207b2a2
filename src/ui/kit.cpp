/*
 * Builds the screens' widgets by layering small helpers: each makes a child object, puts a picture
 * or label on it, and hands back the part the caller goes on with. Art pieces pass through one
 * sized overload, and keyed captions are plain labels created empty and then bound to their key.
 * Buttons are a piece of art plus a button behaviour; what a press does is attached separately,
 * through a subscription that a Keep holds. Plates and popups are composed from the same helpers.
 */
#include "ui/kit.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "art/table_sprites.h"
#include "services/sound_manager.h"
#include "ui/button_look.h"

namespace rummy::ui {

using eng::Color;
using eng::Label;
using eng::Node;
using eng::Picture;
using eng::Vec2;
using eng::Vec3;

void clickSound() {
    if (SoundManager::instance) SoundManager::instance->Play(Sound::Ding);
}

eng::Button* clicks(eng::Button* b, Keep* keep, std::function<void()> onClick) {
    // The sound comes before the callback, and an empty callback still clicks. The subscription is
    // stored because the handler has to last as long as the object that carries `keep`.
    keep->subs.push_back(b->onClick.subscribe([f = std::move(onClick)] {
        clickSound();
        if (f) f();
    }));
    return b;
}

Node* node(Node* parent, const std::string& name, Vec3 pos, Vec2 size) {
    Node* n = parent->addChild(name);
    n->setLocalPosition(pos);
    // Only the width is tested, so a height given with a zero width is ignored too.
    if (size.x > 0) n->setSize(size);
    return n;
}

Picture* picture(Node* n, eng::SpritePtr sprite, Color c, bool hits) {
    auto* p = n->add<Picture>();
    p->sprite = std::move(sprite);
    p->color = c;
    p->raycastTarget = hits;
    return p;
}

Node* piece(Node* parent, const std::string& name, Vec3 pos, UiPiece which, float scale,
            bool hits) {
    const Vec2 s = uiLogicalSize(which);
    // Naming Vec2 picks the sized overload; a plain float here would call this one again. A scale
    // of 0 gives a zero width, which that overload turns back into the art's own size.
    return piece(parent, name, pos, which, Vec2{s.x * scale, s.y * scale}, hits);
}

Node* piece(Node* parent, const std::string& name, Vec3 pos, UiPiece which, Vec2 size, bool hits) {
    Node* n = node(parent, name, pos, size.x > 0 ? size : uiLogicalSize(which));
    picture(n, uiSprite(which), Color::white(), hits);
    return n;
}

eng::SpritePtr fileSprite(const std::string& path, int w, int h) {
    std::error_code ec;
    // With the error code, a path that can't be checked counts as absent instead of throwing.
    if (path.empty() || !std::filesystem::exists(path, ec)) return nullptr;
    return eng::Sprite::fromFile(path, path, w, h);
}

Label* text(Node* parent, const std::string& name, Vec3 pos, Vec2 size, const std::string& s,
            int px, Color c, bool bold, eng::Align align) {
    Node* n = node(parent, name, pos, size);
    auto* l = n->add<Label>();
    l->setText(s);
    l->setFontSize(px);
    l->color = c;
    l->align = align;
    if (bold) l->setStyle(eng::FontStyle::Bold);
    return l;
}

Label* keyed(Label* l, std::string_view key, Room room) {
    return keyLabel(l, key, room);
}

Label* keyedText(Node* parent, const std::string& name, Vec3 pos, Vec2 size, std::string_view key,
                 int px, Color c, bool bold, Room room, eng::Align align) {
    return keyed(text(parent, name, pos, size, "", px, c, bold, align), key, room);
}

eng::Button* makeButton(Node* n, eng::SpritePtr disabled) {
    auto* b = n->add<eng::Button>();
    n->add<ButtonLook>()->disabled = std::move(disabled);
    return b;
}

eng::Button* button(Node* parent, const std::string& name, Vec3 pos, UiPiece look,
                    std::string_view key, int px, Vec2 size) {
    Node* n = piece(parent, name, pos, look, size, true);
    eng::Button* b = makeButton(n, uiSprite(UiPiece::ButtonGrey));
    // Read from the node because a zero `size` has become the art's own by now. A height of
    // exactly 54 still grows.
    const Room room = n->size().y >= 54 ? Room::Grows : Room::Fixed;
    // The caption's box leaves the button's rounded ends clear (a long translation shrinks).
    const Vec2 box{std::max(n->size().x - 28, n->size().x * 0.6f), n->size().y};
    // A 200 wide button gives a 172 wide caption box. Below 70 the 60% share is the larger, so a
    // 50 wide one keeps 30 instead of 22.
    keyedText(n, "Text", {0, 3, 0}, box, key, px, Color::white(), true, room);
    return b;
}

eng::Button* plainButton(Node* parent, const std::string& name, Vec3 pos, UiPiece look,
                         const std::string& caption, int px, Vec2 size) {
    Node* n = piece(parent, name, pos, look, size, true);
    eng::Button* b = makeButton(n, uiSprite(UiPiece::ButtonGrey));
    text(n, "Text", {0, 3, 0}, n->size(), caption, px, Color::white(), true);
    return b;
}

eng::Button* iconButton(Node* parent, const std::string& name, Vec3 pos, UiPiece look, Vec2 size) {
    return makeButton(piece(parent, name, pos, look, size, true));
}

Label* infoPlate(Node* parent, const std::string& name, Vec3 pos, std::string_view captionKey) {
    Node* p = piece(parent, name, pos, UiPiece::SeatPlate);
    keyedText(p, "Caption", {0, 11, 0}, {140, 18}, captionKey, 13, kSoft, true, Room::Fixed);
    return text(p, "Value", {0, -10, 0}, {140, 26}, "", 20, kGold, true);
}

Popup popup(Node* parent, const std::string& name, std::string_view titleKey, UiPiece sign,
            Vec3 panelPos, std::uint8_t dimAlpha) {
    Popup p;
    p.root = node(parent, name, {0, 0, 0});
    // Centred at 640, 360, the dim covers the screen only if the parent's origin is the bottom
    // left corner. It is added before the panel so that the panel is drawn over it.
    picture(node(p.root, "Dim", {640, 360, 0}, {1280, 720}), nullptr,
            Color::bytes(0, 0, 0, dimAlpha), true);
    // The panel takes no hits itself, so a tap on its bare parts falls through to the dim.
    p.panel = piece(p.root, "Panel", panelPos, UiPiece::PopupPanel);
    keyedText(p.panel, "Title", {0, 132, 0}, {480, 40}, titleKey, 26, kCream, true);
    piece(p.panel, "Sign", {0, 52, 0}, sign, 0.8f);
    return p;
}

Label* popupMessage(Node* panel, const std::string& s, int px) {
    Label* msg = text(panel, "Message", {0, -22, 0}, {460, 70}, s, px, kCream);
    msg->wrap = true;
    return msg;
}

}  // namespace rummy::ui
