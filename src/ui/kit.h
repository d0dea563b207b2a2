#pragma once
// The widgets every scene is assembled from: bare objects, pictures, pieces of the table art,
// labels, keyed labels, buttons with their pressed and disabled looks, icon buttons, plates and
// popups. Positions are in the 1280 × 720 screen, y up, relative to the parent.
//
// A label gets its text in one of two ways: `text` sets it once, `keyed` looks it up in the
// screen texts by key and keeps it following the language (LocalizedText). Scenes name keys,
// never English, for anything the player reads.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "art/ui_art.h"
#include "engine/components.h"
#include "engine/event.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/render_list.h"
#include "ui/localized_text.h"

namespace rummy::ui {

// Colours of the screens' writing: headings, body text, captions.
inline constexpr eng::Color kGold = eng::Color::bytes(250, 204, 92);
inline constexpr eng::Color kCream = eng::Color::bytes(255, 246, 226);
inline constexpr eng::Color kSoft = eng::Color::bytes(200, 214, 208);
// The dark, see-through fill of the menu panels' plates and rows.
inline constexpr eng::Color kPanelInk = eng::Color::bytes(8, 22, 20, 220);

// Keeps subscriptions for the life of its object (a scene's controls).
struct Keep : eng::Behaviour {
    std::vector<eng::Subscription> subs;
};

// The menus' button press: the click sound, then `onClick` (if any), kept by `keep`.
eng::Button* clicks(eng::Button* b, Keep* keep, std::function<void()> onClick);
// The click of the menus' animated controls (every kit button, switch and stepper tick): Ding,
// as the animated buttons' click plays (AnimationManager). CardFlick is the dealer's alone.
void clickSound();

// An empty object; a zero size leaves the object's own.
eng::Node* node(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size = {0, 0});
// A picture on `n`; `hits` makes it catch taps (a dim behind a popup takes them all).
eng::Picture* picture(eng::Node* n, eng::SpritePtr sprite, eng::Color c = eng::Color::white(),
                      bool hits = false);
// A piece of the table art at its own size times `scale`, or at `size`.
eng::Node* piece(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece which,
                 float scale = 1, bool hits = false);
eng::Node* piece(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece which,
                 eng::Vec2 size, bool hits = false);
// A picture from a file, or nullptr when there is no such file.
eng::SpritePtr fileSprite(const std::string& path, int w, int h);

// --- labels

// A label with a text set once.
eng::Label* text(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                 const std::string& s, int px, eng::Color c = eng::Color::white(),
                 bool bold = false, eng::Align align = eng::Align::Center);

// How a keyed label meets a longer or taller Indian text: by growing (titles and buttons, with
// room around them) or by keeping its size (captions and lines that fill their plate).
using Room = TextRoom;

// Where a label takes its text from the screen texts: `key`'s text now, and again whenever the
// language changes (keyLabel, ui/localized_text.h).
eng::Label* keyed(eng::Label* l, std::string_view key, Room room = Room::Grows);
eng::Label* keyedText(eng::Node* parent, const std::string& name, eng::Vec3 pos, eng::Vec2 size,
                      std::string_view key, int px, eng::Color c = eng::Color::white(),
                      bool bold = false, Room room = Room::Grows,
                      eng::Align align = eng::Align::Center);

// --- buttons

// Makes `n` (which carries its picture) a button that looks pressed while held and, when it
// cannot be pressed, shows `disabled` (or its own picture greyed).
eng::Button* makeButton(eng::Node* n, eng::SpritePtr disabled = nullptr);
// A wide button of the table art with a keyed caption; a zero size is the art's own. Shown
// grey while it cannot be pressed. A low button (under 54) has no room above and below its
// caption for the Indian vowel signs, so its caption keeps its size.
eng::Button* button(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                    std::string_view key, int px = 24, eng::Vec2 size = {0, 0});
// The same with a caption that is not a key (a language's own name).
eng::Button* plainButton(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                         const std::string& caption, int px, eng::Vec2 size = {0, 0});
// A round icon button of the table art at `size`.
eng::Button* iconButton(eng::Node* parent, const std::string& name, eng::Vec3 pos, UiPiece look,
                        eng::Vec2 size);

// --- plates and popups

// A seat plate with a keyed caption over a value (stake, coins); returns the value's label.
eng::Label* infoPlate(eng::Node* parent, const std::string& name, eng::Vec3 pos,
                      std::string_view captionKey);

struct Popup {
    eng::Node* root = nullptr;   // the dim and the panel; hide it to close the popup
    eng::Node* panel = nullptr;  // the headed panel, 520 × 320: add the message and buttons
};
// A popup over a dimmed screen: a headed panel at `panelPos` with a keyed title and a sign.
// The dim takes every tap, so nothing below reacts while it shows.
Popup popup(eng::Node* parent, const std::string& name, std::string_view titleKey, UiPiece sign,
            eng::Vec3 panelPos, std::uint8_t dimAlpha);
// A popup's message line, wrapped in the panel under the sign.
eng::Label* popupMessage(eng::Node* panel, const std::string& s, int px);

}  // namespace rummy::ui
