/*
 * Builds the how-to-play panel: a screen-wide dim, the page from buildHowToPlay over it, and the
 * title, close button, tabs and key map added to that page. Both tab buttons call the one HelpTabs
 * on the page, which switches the key map and moves the underline. The panel is built once and
 * left hidden; closing it only deactivates the root, so the caller opens it by activating the
 * returned node.
 */
#include "app/help_panels.h"

#include "art/ui_shapes.h"
#include "services/how_to_play.h"
#include "services/key_map.h"

namespace rummy {
namespace {
using eng::Node;

// The page opens on the rules; the key map is one tab away.
class HelpTabs : public eng::Behaviour {
  public:
    HelpTabs(HowToPlay* rules, Node* keys, Node* mark) : rules_(rules), keys_(keys), mark_(mark) {}
    void show(bool keys) {
        keys_->setActive(keys);
        if (keys)
            for (auto& t : rules_->texts)
                if (Node* n = t.get()) n->setActive(false);
        else rules_->showPageForLanguage();
        mark_->setLocalPosition({keys ? kTabX : -kTabX, mark_->localPosition().y, 0});
    }
    // Half the distance between the tab centres: 170-wide buttons then span 10 to 180 on each
    // side, 20 apart. The mark uses the same value, so it stays under its tab.
    static constexpr float kTabX = 95;

  protected:
    // A page left on the key map comes back with the map hidden and the mark on the left.
    void onEnable() override { show(false); }

  private:
    HowToPlay* rules_;
    Node* keys_;
    Node* mark_;
};

constexpr int kRowsPerColumn = 7;
constexpr float kRowStep = 50;

// The key map in two columns: each key's name on a cap, what it does beside it.
Node* buildKeys(Node* page) {
    Node* keys = ui::node(page, "Keys", {0, -30, 0}, {940, 360});
    const auto rows = keyMap();
    for (size_t i = 0; i < rows.size(); ++i) {
        const float x = i < kRowsPerColumn ? -470.f : 20.f;
        // Rows go from 150 down to -150, then index 7 starts the right column at 150. Two columns
        // hold 14 rows; index 14 would land on Row8.
        const float y = 150 - kRowStep * static_cast<float>(i % kRowsPerColumn);
        Node* row = ui::node(keys, "Row" + std::to_string(i + 1), {x, y, 0}, {450, 46});
        // Children are placed from the row's left end: the cap covers 0 to 156, the text 168 to
        // 450.
        Node* cap = ui::node(row, "Cap", {78, 0, 0}, {156, 38});
        ui::picture(cap, ui::panel(156, 38, {eng::Color::bytes(30, 62, 50), eng::Color::bytes(18, 42, 34),
                                              9, 2, eng::Color::bytes(120, 160, 140)}));
        ui::text(cap, "Key", {0, 0, 0}, {146, 34}, std::string(rows[i].keys), 17, ui::kGold, true);
        ui::keyedText(row, "Does", {168 + 141, 0, 0}, {282, 46}, rows[i].text, 17, ui::kCream,
                      false, ui::Room::Fixed, eng::Align::Left)
            ->wrap = true;
    }
    return keys;
}
}  // namespace

eng::Node* buildHowToPlayPanel(eng::Node* parent, ui::Keep* keep, std::function<void()> guided) {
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
    // Two tabs under the title, the chosen one underlined.
    const float tabY = size.y / 2 - 92;
    eng::Button* rulesTab = ui::button(page, "RulesTab", {-HelpTabs::kTabX, tabY, 0},
                                       UiPiece::ButtonBlue, "howto.rules_tab", 20, {170, 44});
    eng::Button* keysTab = ui::button(page, "KeysTab", {HelpTabs::kTabX, tabY, 0},
                                      UiPiece::ButtonBlue, "howto.keys_tab", 20, {170, 44});
    Node* mark = ui::node(page, "TabMark", {-HelpTabs::kTabX, tabY - 30, 0}, {120, 4});
    ui::picture(mark, nullptr, ui::kGold);
    // The key map and the mark must exist by now: HelpTabs keeps plain pointers and uses them
    // unchecked.
    auto* tabs = page->add<HelpTabs>(page->get<HowToPlay>(), buildKeys(page), mark);
    ui::clicks(rulesTab, keep, [tabs] { tabs->show(false); });
    ui::clicks(keysTab, keep, [tabs] { tabs->show(true); });
    // An empty callback means no button. The lambda holds its own copy, since the parameter is
    // gone when a tap comes.
    if (guided)
        ui::clicks(ui::button(page, "GuidedGame", {0, -size.y / 2 + 44, 0}, UiPiece::ButtonGreen,
                              "howto.guided", 20, {300, 48}),
                   keep, [root, guided] {
                       root->setActive(false);
                       guided();
                   });
    root->setActive(false);
    return root;
}

}  // namespace rummy
