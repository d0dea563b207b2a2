/*
 * Lays out a row of tappable segments and keeps one value that decides which of them is lit. A tap
 * goes to the owner's setValue, which stores the value and recolours the row before raising
 * onValueChanged, so a handler already reads the new value.
 */
#include "ui/choice_switch.h"

#include "engine/input.h"
#include "art/ui_shapes.h"
#include "ui/kit.h"

namespace rummy::ui {

namespace {
constexpr float kGap = 4;
}

void ChoiceSwitch::setChoices(const std::vector<Choice>& choices) {
    const eng::Vec2 size = node().size();
    const int n = static_cast<int>(choices.size());
    if (n == 0) return;
    // The gaps come off the width first: 308 wide with three choices gives (308 - 8) / 3 = 100
    // each, centred at -104, 0 and 104.
    const float w = (size.x - kGap * static_cast<float>(n - 1)) / static_cast<float>(n);
    const eng::SpritePtr look =
        panel(static_cast<int>(w), static_cast<int>(size.y),
              {eng::Color::white(), eng::Color::bytes(220, 220, 220), size.y / 2, 0,
               eng::Color::clear()});
    for (int i = 0; i < n; ++i) {
        const Choice& c = choices[static_cast<size_t>(i)];
        eng::Node* seg = ui::node(&node(), c.name,
                                  {-size.x / 2 + w / 2 + static_cast<float>(i) * (w + kGap), 0, 0},
                                  {w, size.y});
        segments_.push_back(picture(seg, look, offColor, true));
        seg->add<ChoiceSegment>(this, i);
        keyedText(seg, "Caption", {0, 0, 0}, {w - 10, size.y - 6}, c.key, 16, eng::Color::white(),
                  true, Room::Fixed);
    }
    show();
}

void ChoiceSwitch::setValue(int v) {
    // A tap on the segment already chosen ends here, with no event.
    if (v == value_) return;
    setValueWithoutNotify(v);
    onValueChanged.raise(v);
}

void ChoiceSwitch::setValueWithoutNotify(int v) {
    value_ = v;
    show();
}

// The value is not range-checked: one that matches no segment's index leaves the whole row unlit.
void ChoiceSwitch::show() {
    for (size_t i = 0; i < segments_.size(); ++i)
        segments_[i]->color = static_cast<int>(i) == value_ ? onColor : offColor;
}

void ChoiceSegment::onPointerClick(const eng::PointerEvent&) {
    if (!isActiveAndEnabled() || !eng::Input::interactableInHierarchy(&node())) return;
    owner_->setValue(index_);
}

}  // namespace rummy::ui
