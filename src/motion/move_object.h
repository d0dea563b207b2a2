#pragma once
// Timed moves, turns and scalings of one screen object, eased and stepped once per frame.
//
// Every routine runs its first step at once and then one step per frame. Two ways to use them:
//
//   co_await MoveObject::instance->TranslateTo2(card, pos, 0.3f, MoveObject::MoveType::Time);
//       runs nested in the caller's routine and resumes it the moment the move ends (the move
//       ends with the caller);
//
//   auto h = MoveObject::instance->startRoutine(MoveObject::instance->TranslateTo2(...));
//   ...; co_await h;
//       runs on the MoveObject, outlives the caller, and the waiter resumes in the routine phase
//       after the move has ended.
//
// The moved object is held weakly: a removed object is noticed at the next step. The routines
// use nothing of the MoveObject itself, so a nested move is safe even if that object goes first.
#include "engine/math.h"
#include "engine/node.h"
#include "engine/routine.h"

namespace rummy {

class MoveObject : public eng::Behaviour {
  public:
    // How `value` is read: a duration in seconds, or a speed in world units per second.
    enum class MoveType : int { Time = 0, Speed = 1 };

    static MoveObject* instance;

    // startPos → endPos; waits for the next frame between steps; ends if the object goes.
    eng::Routine TranslateDealerCardTo(eng::NodeRef thisTransform, eng::Vec3 startPos,
                                       eng::Vec3 endPos, float value, MoveType moveType);
    // From the object's current world position.
    eng::Routine TranslateDealerCardTo(eng::NodeRef thisTransform, eng::Vec3 endPos, float value,
                                       MoveType moveType);
    // startPos → endPos; waits for the end of the frame between steps; if the object goes, every
    // remaining step logs a line and the move runs on to its end.
    eng::Routine Translation2(eng::NodeRef thisTransform, eng::Vec3 startPos, eng::Vec3 endPos,
                              float value, MoveType moveType);
    // From the object's current world position (ends at once if the object is already gone).
    eng::Routine TranslateTo2(eng::NodeRef thisTransform, eng::Vec3 endPos, float value,
                              MoveType moveType);
    // Turns the object's world rotation by Euler angles about its own axes over `time` seconds.
    eng::Routine Rotation(eng::NodeRef thisTransform, eng::Vec3 degrees, float time);
    // After `delay` seconds of game time, scales the local scale linearly to `to` over
    // `animTime` seconds; the step after the time runs out sets `to` exactly.
    eng::Routine ScaleAnimation(eng::NodeRef target, eng::Vec3 to, float animTime, float delay);

  protected:
    void awake() override;
    void onDestroy() override;
};

namespace motion {
// The ease of every move: 3t² − 2t³ on t clamped to [0, 1], clamped again.
float ease(double t);
// Progress per second of a move; infinite for a zero span (the first step lands).
double rate(eng::Vec3 from, eng::Vec3 to, float value, MoveObject::MoveType type);
// One step of progress. An infinite rate lands at once whatever the frame time; float frame
// times that add up to the whole span (3 × 0.1 s for 0.3 s) count as the whole span.
double advance(double t, double rate, float dt);
}  // namespace motion

}  // namespace rummy
