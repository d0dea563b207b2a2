#include "table/table_keys.h"

#include <algorithm>

#include "art/ui_shapes.h"
#include "engine/engine.h"
#include "table/card.h"
#include "table/card_group.h"
#include "table/user.h"

namespace rummy {
namespace {
using eng::Key;
using eng::Node;

constexpr float kMarkPad = 6;
// Not the hint's gold, so the two marks never read as one.
const eng::Color kMarkColour = eng::Color::bytes(96, 200, 255);

// True when a tap on `target` at `at` would reach it: nothing drawn over it takes the tap.
bool tapReaches(Node& target, const Node& at) {
    const eng::Vec3 p = at.position();
    for (Node* n = eng::Input::raycast(eng::Engine::current(), {p.x, p.y}); n; n = n->parent())
        if (n == &target) return true;
    return false;
}

// What a tap on the button does, when a tap would reach it.
void press(eng::Button* b) {
    if (!b || !b->node().activeInHierarchy() || !b->interactable) return;
    if (tapReaches(b->node(), b->node())) b->click();
}

eng::SpritePtr markSprite(bool wide) {
    const float w = (wide ? Card::kWidth : CardGroup::kCardStep) + kMarkPad;
    return ui::panel(static_cast<int>(w), static_cast<int>(Card::kHeight + kMarkPad),
                     {eng::Color::clear(), eng::Color::clear(), 8, 4, kMarkColour});
}
}  // namespace

void TableKeys::awake() {
    mark_ = node().addChild("FocusMark");
    markPicture_ = mark_->add<eng::Picture>();
    markPicture_->raycastTarget = false;  // a frame to look at, never in the way of a tap
    markPicture_->sprite = markSprite(false);
    mark_->setActive(false);
}

std::vector<std::vector<Card*>> TableKeys::rows() const {
    std::vector<std::vector<Card*>> out;
    User* user = User::instance;
    if (!user || !user->handCard) return out;
    for (const auto& g : user->handCard->children()) {
        const CardGroup* group = g->get<CardGroup>();
        if (!group || g->pendingDestroy() || !g->activeSelf() || !group->cardHolder) continue;
        std::vector<Card*> row;
        for (const auto& c : group->cardHolder->children())
            if (Card* card = c->get<Card>(); card && !c->pendingDestroy() && c->activeSelf())
                row.push_back(card);
        if (!row.empty()) out.push_back(std::move(row));
    }
    return out;
}

Card* TableKeys::focused() const {
    if (!hasFocus_) return nullptr;
    for (const auto& row : rows())
        for (Card* c : row)
            if (c == focus_) return c;
    return nullptr;
}

void TableKeys::move(int dx, int dy) {
    const auto r = rows();
    if (r.empty()) return;
    // The focused card where it is now (a regrouping moves it); else where the focus was.
    bool found = false;
    if (hasFocus_)
        for (size_t i = 0; i < r.size() && !found; ++i)
            for (size_t j = 0; j < r[i].size(); ++j)
                if (r[i][j] == focus_) {
                    focusRow_ = static_cast<int>(i);
                    focusCol_ = static_cast<int>(j);
                    found = true;
                    break;
                }
    int row = std::clamp(focusRow_, 0, static_cast<int>(r.size()) - 1);
    int col = std::clamp(focusCol_, 0, static_cast<int>(r[row].size()) - 1);
    if (hasFocus_) {
        if (dy != 0) {
            row = std::clamp(row + dy, 0, static_cast<int>(r.size()) - 1);
            col = std::min(col, static_cast<int>(r[row].size()) - 1);
        } else if (dx > 0) {
            if (col + 1 < static_cast<int>(r[row].size())) ++col;
            else if (row + 1 < static_cast<int>(r.size())) ++row, col = 0;
        } else if (dx < 0) {
            if (col > 0) --col;
            else if (row > 0) --row, col = static_cast<int>(r[row].size()) - 1;
        }
    }
    // The first arrow only shows the focus where it was (the first card at the start).
    hasFocus_ = true;
    focusRow_ = row;
    focusCol_ = col;
    focus_ = r[row][col];
}

void TableKeys::handle(const eng::KeyPress& k, User& user) {
    if (k.ctrl) {
        if (k.key == Key::Letter && k.letter == 'z' && !k.repeat) press(user.undoButton);
        return;
    }
    switch (k.key) {
        case Key::Left: move(-1, 0); return;
        case Key::Right: move(1, 0); return;
        case Key::Up: move(0, -1); return;
        case Key::Down: move(0, 1); return;
        default: break;
    }
    if (k.repeat) return;  // a held key acts once
    switch (k.key) {
        case Key::Space:
            if (Card* c = focused(); c && c->clickable() && c->isActiveAndEnabled() &&
                                     eng::Input::interactableInHierarchy(&c->node()))
                if (Node* tap = c->node().find("tap"); tap && tapReaches(c->node(), *tap))
                    c->OnClick();
            return;
        case Key::Enter: press(user.declareButton); return;
        case Key::Letter: break;
        default: return;
    }
    switch (k.letter) {
        case 'g': press(user.GroupCardButton); break;
        case 'd': press(user.discardCardButton); break;
        case 's': press(user.sortButton); break;
        case 'u': press(user.undoButton); break;
        case 'h': press(user.hintButton); break;
        case 'n': press(user.newCardButton); break;
        case 'o': press(user.faceupCardButton); break;
        default: break;
    }
}

void TableKeys::update() {
    eng::Input& in = eng::Engine::current().input();
    User* user = User::instance;
    // Keys typed into a text field, or pressed mid-drag, are not moves.
    if (user && !in.textInputWanted && !in.dragging())
        for (const eng::KeyPress& k : in.keysPressed()) handle(k, *user);
    placeMark();
}

void TableKeys::placeMark() {
    Card* c = focused();
    const bool show = c && c->clickable() && c->card_image && c->node().activeInHierarchy();
    if (mark_->activeSelf() != show) mark_->setActive(show);
    if (!show) return;
    // The last card of a group shows whole; the others only their uncovered strip.
    const auto r = rows();
    bool wide = false;
    for (const auto& row : r)
        if (!row.empty() && row.back() == c) wide = true;
    if (wide != markIsWide_) {
        markIsWide_ = wide;
        markPicture_->sprite = markSprite(wide);
    }
    const float w = (wide ? Card::kWidth : CardGroup::kCardStep) + kMarkPad;
    mark_->setSize({w, Card::kHeight + kMarkPad});
    const eng::Vec3 at = c->card_image->position();  // follows the lift of a selection
    mark_->setPosition({at.x - Card::kWidth / 2 + w / 2 - kMarkPad / 2, at.y, at.z});
}

}  // namespace rummy
