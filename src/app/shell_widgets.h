#pragma once
// Small builders for the shell's screens (loading, the menu stand-in, the quit panels).
#include <string>

#include "art/table_sprites.h"
#include "engine/components.h"
#include "engine/node.h"

namespace rummy::shell {

inline constexpr eng::Color kGold = eng::Color::bytes(250, 204, 92);
inline constexpr eng::Color kCream = eng::Color::bytes(255, 246, 226);
inline constexpr eng::Color kSoft = eng::Color::bytes(200, 214, 208);

eng::Node* node(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size = {});
eng::Picture* picture(eng::Node* n, eng::SpritePtr sprite, eng::Color c = eng::Color::white(),
                      bool hits = false);
// A label; `key` (when given) makes it follow the language.
eng::Label* label(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                  const std::string& text, int px, eng::Color c = eng::Color::white(),
                  bool bold = false, const std::string& key = "");
// A piece of the table art at its logical size times `scale`.
eng::Node* piece(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece which,
                 float scale = 1, bool hits = false);
eng::Button* button(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                    const std::string& caption, const std::string& key = "", int px = 24);
eng::Button* iconButton(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                        float scale = 0.85f);
// A full-screen cover that takes every tap.
eng::Node* cover(eng::Node* parent, const std::string& name, eng::Color c);

// Keeps subscriptions for as long as its object lives.
struct Keep : eng::Behaviour {
    std::vector<eng::Subscription> subs;
};
void onClick(eng::Button* b, std::function<void()> f);

}  // namespace rummy::shell
