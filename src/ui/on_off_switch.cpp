/*
 * Keeps one on/off state and redraws the track, knob and caption from it whenever it is set.
 */
#include "ui/on_off_switch.h"

#include "engine/input.h"
#include "services/localization_manager.h"

namespace rummy::ui {

void OnOffSwitch::setIsOn(bool on) {
    // Setting the present value again raises nothing, so a listener may safely write the same
    // value back.
    if (on == on_) return;
    setIsOnWithoutNotify(on);
    onValueChanged.raise(on);
}

void OnOffSwitch::setIsOnWithoutNotify(bool on) {
    on_ = on;
    show();
}

void OnOffSwitch::onPointerClick(const eng::PointerEvent&) {
    if (!isActiveAndEnabled() || !eng::Input::interactableInHierarchy(&node())) return;
    setIsOn(!on_);
}

void OnOffSwitch::show() {
    if (track) track->color = on_ ? onColor : offColor;
    if (knob) knob->setLocalPosition({on_ ? knobTravel : -knobTravel, 0, 0});
    if (caption) {
        caption->setText(LocalizationManager::Text(on_ ? "switch.on" : "switch.off"));
        caption->shrinkToFit = true;
        // The caption sits opposite the knob: with travel 22 and on, knob at 22, caption at -15.4.
        caption->node().setLocalPosition({on_ ? -knobTravel * 0.7f : knobTravel * 0.7f, 0, 0});
    }
}

}  // namespace rummy::ui
