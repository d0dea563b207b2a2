/*
 * Turns two optional nodes in opposite directions each frame; speed 50 over 0.02 s gives 1 degree.
 */
#include "motion/rotation_animation.h"

#include "engine/engine.h"

namespace rummy {

void RotationAnimation::update() {
    const float deg = speed * eng::Time::deltaTime();
    if (eng::Node* n = ClockWise.get()) n->rotate({0, 0, deg});
    if (eng::Node* n = AntiClockWise.get()) n->rotate({0, 0, -deg});
}

}  // namespace rummy
