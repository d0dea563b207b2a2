/*
 * Moves a linear progress towards the end chosen by SetBool() and eases it only when placing the
 * node, so a reversal midway continues from the current place.
 */
#include "motion/slide_panel.h"

#include <algorithm>
#include <cstring>

#include "engine/engine.h"
#include "motion/move_object.h"

namespace rummy {

void SlidePanel::start() {
    place();
}

void SlidePanel::SetBool(const char* name, bool value) {
    if (std::strcmp(name, "slideIn") == 0) in_ = value;
}

void SlidePanel::update() {
    const float target = in_ ? 1.f : 0.f;
    if (t_ == target) return;
    // A duration of zero or less makes one full step.
    const float d = seconds > 0 ? eng::Time::unscaledDeltaTime() / seconds : 1.f;
    t_ = in_ ? std::min(1.f, t_ + d) : std::max(0.f, t_ - d);
    place();
}

void SlidePanel::place() {
    const float e = motion::ease(t_);
    node().setLocalPosition(outPos + (inPos - outPos) * e);
}

}  // namespace rummy
