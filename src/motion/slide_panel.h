#pragma once
// A panel that slides between a place out of view and its place in view, driven by one switch
// (an animator's bool parameter): set slideIn and it eases there over `seconds` of real time,
// so it also moves while the game clock stands still.
#include "engine/math.h"
#include "engine/node.h"

namespace rummy {

class SlidePanel : public eng::Behaviour {
  public:
    eng::Vec3 outPos, inPos;
    float seconds = 0.35f;

    // The animation switch "slideIn".
    void SetBool(const char* name, bool value);
    bool slideIn() const { return in_; }
    // 0 out of view .. 1 in place.
    float progress() const { return t_; }
    bool moving() const { return t_ != (in_ ? 1.f : 0.f); }

  protected:
    void start() override;
    void update() override;

  private:
    void place();
    bool in_ = false;
    float t_ = 0;
};

}  // namespace rummy
