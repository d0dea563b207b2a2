#pragma once
// An on/off switch: a track and a knob that sits right when on. A tap flips it and tells
// onValueChanged; setting it from code (setIsOnWithoutNotify) only moves the knob.
#include "engine/components.h"
#include "engine/event.h"
#include "engine/node.h"

namespace rummy::ui {

class OnOffSwitch : public eng::Behaviour {
  public:
    eng::Picture* track = nullptr;
    eng::Node* knob = nullptr;
    eng::Label* caption = nullptr;  // "ON" / "OFF"
    eng::Color onColor = eng::Color::bytes(64, 190, 110);
    eng::Color offColor = eng::Color::bytes(120, 120, 128);
    float knobTravel = 22;
    eng::Event<bool> onValueChanged;

    bool isOn() const { return on_; }
    void setIsOn(bool on);  // tells onValueChanged when it changes
    void setIsOnWithoutNotify(bool on);

    bool wantsClick() const override { return true; }
    void onPointerClick(const eng::PointerEvent&) override;

  private:
    void show();
    bool on_ = false;
};

}  // namespace rummy::ui
