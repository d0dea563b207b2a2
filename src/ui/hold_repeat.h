#pragma once
// Press and hold on a button to repeat it: after `delay` seconds held, onRepeat is raised every
// `interval` seconds until the pointer lets go (real time, so it works at any time scale). A
// hold that repeated tells its button's click to stand down (`repeated()`), so letting go does
// not add one more.
#include "engine/event.h"
#include "engine/node.h"

namespace rummy::ui {

class HoldRepeat : public eng::Behaviour {
  public:
    float delay = 0.45f;
    float interval = 0.08f;
    eng::Event<> onRepeat;

    // The last press repeated at least once (true from its first repeat until the next press).
    bool repeated() const { return repeats_ > 0; }

    bool wantsClick() const override { return true; }
    void onPointerDown(const eng::PointerEvent&) override;
    void onPointerUp(const eng::PointerEvent&) override;

  protected:
    void update() override;
    void onDisable() override { held_ = false; }

  private:
    bool held_ = false;
    float heldFor_ = 0, nextAt_ = 0;
    int repeats_ = 0;
};

}  // namespace rummy::ui
