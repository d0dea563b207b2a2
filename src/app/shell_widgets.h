#pragma once
// The shell's screens (loading, the quit panels) in the words they are written in, over the
// UI kit (ui/kit.h).
#include <string>

#include "art/table_sprites.h"
#include "engine/components.h"
#include "engine/node.h"
#include "ui/kit.h"

namespace rummy::shell {

using ui::kCream;
using ui::kGold;
using ui::kSoft;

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
using ui::Keep;
void onClick(eng::Button* b, std::function<void()> f);

}  // namespace rummy::shell
