#include "app/shell_widgets.h"

#include "engine/engine.h"
#include "ui/localized_text.h"

namespace rummy::shell {

eng::Node* node(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size) {
    eng::Node* n = parent->addChild(name);
    n->setLocalPosition(pos);
    if (size.x > 0) n->setSize(size);
    return n;
}

eng::Picture* picture(eng::Node* n, eng::SpritePtr sprite, eng::Color c, bool hits) {
    auto* p = n->add<eng::Picture>();
    p->sprite = std::move(sprite);
    p->color = c;
    p->raycastTarget = hits;
    return p;
}

eng::Label* label(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                  const std::string& text, int px, eng::Color c, bool bold,
                  const std::string& key) {
    eng::Node* n = node(parent, name, pos, size);
    auto* l = n->add<eng::Label>();
    l->setText(text);
    l->setFontSize(px);
    l->color = c;
    if (bold) l->setStyle(eng::FontStyle::Bold);
    if (!key.empty()) n->add<LocalizedText>()->key = key;
    return l;
}

eng::Node* piece(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece which,
                 float scale, bool hits) {
    const eng::Vec2 s = uiLogicalSize(which);
    eng::Node* n = node(parent, name, pos, {s.x * scale, s.y * scale});
    picture(n, uiSprite(which), eng::Color::white(), hits);
    return n;
}

eng::Button* button(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                    const std::string& caption, const std::string& key, int px) {
    eng::Node* n = piece(parent, name, pos, look, 1, true);
    auto* b = n->add<eng::Button>();
    label(n, "Text", {0, 3, 0}, n->size(), caption, px, eng::Color::white(), true, key);
    return b;
}

eng::Button* iconButton(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                        float scale) {
    return piece(parent, name, pos, look, scale, true)->add<eng::Button>();
}

eng::Node* cover(eng::Node* parent, const std::string& name, eng::Color c) {
    eng::Node* n = node(parent, name, {eng::Engine::kWidth / 2, eng::Engine::kHeight / 2, 0},
                        {eng::Engine::kWidth, eng::Engine::kHeight});
    picture(n, nullptr, c, true);
    return n;
}

void onClick(eng::Button* b, std::function<void()> f) {
    eng::Node& n = b->node();
    Keep* keep = n.get<Keep>();
    if (!keep) keep = n.add<Keep>();
    keep->subs.push_back(b->onClick.subscribe(std::move(f)));
}

}  // namespace rummy::shell
