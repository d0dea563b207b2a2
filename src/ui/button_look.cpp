#include "ui/button_look.h"

#include "engine/input.h"

namespace rummy::ui {

void ButtonLook::awake() {
    button_ = node().get<eng::Button>();
    picture_ = node().get<eng::Picture>();
    if (picture_ && !normal) normal = picture_->sprite;
    if (picture_) base_ = picture_->color;
}

void ButtonLook::onPointerDown(const eng::PointerEvent&) {
    pressed_ = button_ && button_->interactable && eng::Input::interactableInHierarchy(&node());
    show();
}

void ButtonLook::onPointerUp(const eng::PointerEvent&) {
    pressed_ = false;
    show();
}

void ButtonLook::onDisable() {
    pressed_ = false;
    show();
}

void ButtonLook::update() {
    show();
}

void ButtonLook::show() {
    const bool off = button_ && !button_->interactable;
    // The disabled picture is compared too: a row slot showing another row swaps it while the
    // button stays disabled.
    if (!first_ && off == shownDisabled_ && pressed_ == shownPressed_ &&
        (!off || disabled == shownDisabledPicture_))
        return;
    first_ = false;
    shownDisabledPicture_ = disabled;
    shownDisabled_ = off;
    shownPressed_ = pressed_;
    if (picture_) {
        // Only a button with a picture of its own for disabled swaps pictures: others (the
        // sound switch) may change theirs.
        if (disabled) picture_->sprite = off ? disabled : normal;
        const float shade = off && !disabled ? 0.55f : pressed_ ? 0.78f : 1.f;
        picture_->color = {base_.r * shade, base_.g * shade, base_.b * shade,
                           base_.a * (off && !disabled ? 0.9f : 1.f)};
    }
    // The scale it had when pressed, so a button scaled after it was made keeps its size.
    if (pressed_ && !scaledDown_) scale_ = node().localScale();
    if (pressed_ != scaledDown_) node().setLocalScale(pressed_ ? scale_ * pressedScale : scale_);
    scaledDown_ = pressed_;
}

}  // namespace rummy::ui
