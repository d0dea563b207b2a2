/*
 * Thin wrappers that give the shell's screens short names for the UI kit's builders and add what
 * those screens need on top: a language key on a label, a caption on a button, a full-screen
 * cover. Builders return what they made, so a screen is put together by nesting calls. Click
 * handlers are stored on the button's own node.
 */
#include "app/shell_widgets.h"

#include "engine/engine.h"
#include "ui/localized_text.h"

namespace rummy::shell {

eng::Node* node(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size) {
    return ui::node(parent, name, pos, size);
}

eng::Picture* picture(eng::Node* n, eng::SpritePtr sprite, eng::Color c, bool hits) {
    return ui::picture(n, std::move(sprite), c, hits);
}

eng::Label* label(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                  const std::string& text, int px, eng::Color c, bool bold,
                  const std::string& key) {
    eng::Label* l = ui::text(parent, name, pos, size, text, px, c, bold);
    if (!key.empty()) l->node().add<LocalizedText>()->key = key;
    return l;
}

eng::Node* piece(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece which,
                 float scale, bool hits) {
    return ui::piece(parent, name, pos, which, scale, hits);
}

eng::Button* button(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                    const std::string& caption, const std::string& key, int px) {
    eng::Node* n = piece(parent, name, pos, look, 1, true);
    eng::Button* b = ui::makeButton(n, uiSprite(UiPiece::ButtonGrey));
    label(n, "Text", {0, 3, 0}, n->size(), caption, px, eng::Color::white(), true, key);
    return b;
}

eng::Button* iconButton(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                        float scale) {
    return ui::iconButton(parent, name, pos, look, uiLogicalSize(look) * scale);
}

eng::Node* cover(eng::Node* parent, const std::string& name, eng::Color c) {
    // Half the screen size centres the cover when the parent's origin is the screen's corner;
    // under a centred parent it would be shifted.
    eng::Node* n = node(parent, name, {eng::Engine::kWidth / 2, eng::Engine::kHeight / 2, 0},
                        {eng::Engine::kWidth, eng::Engine::kHeight});
    picture(n, nullptr, c, true);
    return n;
}

void onClick(eng::Button* b, std::function<void()> f) {
    eng::Node& n = b->node();
    Keep* keep = n.get<Keep>();
    if (!keep) keep = n.add<Keep>();
    // The Keep is reused, so a second call adds another handler beside the first instead of
    // replacing it.
    keep->subs.push_back(b->onClick.subscribe(std::move(f)));
}

}  // namespace rummy::shell
