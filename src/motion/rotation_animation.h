#pragma once
// Spins decorative objects without end: one each way about its own axis out of the screen.
#include "engine/node.h"

namespace rummy {

class RotationAnimation : public eng::Behaviour {
  public:
    eng::NodeRef ClockWise;      // turned about its own forward axis (may be empty)
    eng::NodeRef AntiClockWise;  // turned the opposite way (may be empty)
    float speed = 50;            // degrees per second

  protected:
    void update() override;
};

}  // namespace rummy
