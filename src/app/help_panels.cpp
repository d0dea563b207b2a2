#include "app/help_panels.h"

#include "art/ui_shapes.h"
#include "services/how_to_play.h"

namespace rummy {

eng::Node* buildHowToPlayPanel(eng::Node* parent, ui::Keep* keep) {
    eng::Node* root = ui::node(parent, "HowToPlayPanel", {0, 0, 0});
    // The dim takes every tap: nothing under the page reacts while it is open.
    ui::picture(ui::node(root, "Dim", {640, 360, 0}, {1280, 720}), nullptr,
                eng::Color::bytes(0, 0, 0, 170), true);
    eng::Node* page = buildHowToPlay(*root);
    const eng::Vec2 size = page->size();
    // A framed plate like the menu's panels, with the page's title at its head.
    if (auto* plate = page->get<eng::Picture>()) {
        plate->sprite = ui::panel(static_cast<int>(size.x), static_cast<int>(size.y),
                                  {eng::Color::bytes(12, 40, 28), eng::Color::bytes(8, 28, 22), 24,
                                   3, ui::kGold});
        plate->color = eng::Color::white();
    }
    ui::keyedText(page, "Title", {0, size.y / 2 - 40, 0}, {size.x - 200, 44}, "howto.button", 28,
                  ui::kGold, true);
    ui::clicks(ui::iconButton(page, "Close", {size.x / 2 - 34, size.y / 2 - 34, 0},
                              UiPiece::IconClose, {44, 44}),
               keep, [root] { root->setActive(false); });
    root->setActive(false);
    return root;
}

}  // namespace rummy
