#pragma once
// How a button shows its state: pressed (a little smaller and darker while the pointer holds
// it) and disabled (its grey picture, or greyed out, while it cannot be pressed). Put it beside
// the Button and the Picture it drives.
#include "engine/components.h"
#include "engine/node.h"
#include "engine/render_list.h"

namespace rummy::ui {

class ButtonLook : public eng::Behaviour {
  public:
    eng::SpritePtr normal;
    eng::SpritePtr disabled;  // empty: the normal picture, greyed
    float pressedScale = 0.94f;

    bool pressed() const { return pressed_; }
    bool shownDisabled() const { return shownDisabled_; }

    bool wantsClick() const override { return true; }
    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;

  protected:
    void awake() override;
    void update() override;
    void onDisable() override;

  private:
    void show();
    eng::Button* button_ = nullptr;
    eng::Picture* picture_ = nullptr;
    eng::Vec3 scale_{1, 1, 1};
    eng::Color base_;
    eng::SpritePtr shownDisabledPicture_;
    bool pressed_ = false;
    bool shownDisabled_ = false;
    bool shownPressed_ = false;
    bool scaledDown_ = false;
    bool first_ = true;
};

}  // namespace rummy::ui
