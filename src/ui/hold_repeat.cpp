/*
 * Times a held press in unscaled seconds and raises onRepeat as each repeat falls due.
 */
#include "ui/hold_repeat.h"

#include "engine/components.h"
#include "engine/engine.h"
#include "engine/input.h"

namespace rummy::ui {

void HoldRepeat::onPointerDown(const eng::PointerEvent&) {
    const auto* b = node().get<eng::Button>();
    held_ = (!b || b->interactable) && eng::Input::interactableInHierarchy(&node());
    heldFor_ = 0;
    nextAt_ = delay;
    repeats_ = 0;
}

void HoldRepeat::onPointerUp(const eng::PointerEvent&) {
    held_ = false;
}

void HoldRepeat::update() {
    if (!held_) return;
    heldFor_ += eng::Time::unscaledDeltaTime();
    // A slow frame catches up: by default 0.62 s held gives three repeats (0.45, 0.53, 0.61). A
    // handler that ends the hold stops the loop.
    while (held_ && heldFor_ >= nextAt_) {
        nextAt_ += interval;
        ++repeats_;
        onRepeat.raise();
    }
}

}  // namespace rummy::ui
