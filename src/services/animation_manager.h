#pragma once
// The click of animated buttons. Put it on a button's node and it follows that button's
// taps; it can also be called directly.
#include "engine/event.h"
#include "engine/node.h"

namespace rummy {

class AnimationManager : public eng::Behaviour {
  public:
    // Plays Ding.
    void OnButtonClickEvent();

  protected:
    void awake() override;

  private:
    eng::Subscription click_;
};

}  // namespace rummy
