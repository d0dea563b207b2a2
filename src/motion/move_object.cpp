/*
 * Moves, turns and scales nodes from coroutines that take one step, then wait for a point in the
 * frame. For moves and turns, motion::rate() makes the duration or speed into progress per second
 * and motion::advance() adds each frame's share; moves also pass that progress through
 * motion::ease(). The variants without a start position read it from the node and hand over to the
 * fuller routine. Each step looks the node up again, since it may be removed during a wait.
 */
#include "motion/move_object.h"

#include <cmath>
#include <limits>

#include "engine/engine.h"
#include "engine/log.h"

namespace rummy {

using eng::Node;
using eng::NodeRef;
using eng::Quat;
using eng::Routine;
using eng::Time;
using eng::Vec3;

MoveObject* MoveObject::instance = nullptr;

void MoveObject::awake() {
    eng::SingleInstance<MoveObject>::claim(this);
}
void MoveObject::onDestroy() {
    eng::SingleInstance<MoveObject>::release(this);
}

namespace motion {
namespace {
constexpr double kInfinite = std::numeric_limits<double>::infinity();
// Float frame times carry rounding of about 1e-7 of the span; this much short of the end is the
// end, so a move lands on the frame whose times complete it rather than one frame later.
constexpr double kWhole = 1.0 - 1e-6;

// Dividing by a zero span gives infinity or NaN, and both fail the finite test, so callers get
// either a positive rate or kInfinite.
double perSecond(double span, double value) {
    const double r = value / span;
    // Zero spans, and spans that would never finish (no speed, negative times), land at once.
    return (std::isfinite(r) && r > 0) ? r : kInfinite;
}
}  // namespace

float ease(double t) {
    const float u = eng::clamp01(static_cast<float>(t));
    return eng::clamp01(u * u * (3 - 2 * u));
}

// At Speed 300 over a distance of 600 the rate is 0.5, a move of 2 s. For Time the positions are
// ignored and 0.25 s gives a rate of 4.
double rate(Vec3 from, Vec3 to, float value, MoveObject::MoveType type) {
    if (type == MoveObject::MoveType::Speed) return perSecond(Vec3::distance(from, to), value);
    return perSecond(value, 1.0);
}

// The infinite rate is handled before the multiplication because a frame time of 0 times infinity
// is NaN, which would never reach 1 and so never end the loop.
double advance(double t, double r, float dt) {
    if (std::isinf(r)) return t < 1 ? 1.0 : t;
    t += static_cast<double>(dt) * r;
    return t >= kWhole && t < 1 ? 1.0 : t;
}
}  // namespace motion

namespace {
Vec3 along(Vec3 from, Vec3 to, double t) {
    const float s = motion::ease(t);
    // Returns the target itself at the end, so rounding in the interpolation cannot leave the
    // object slightly off.
    return s >= 1 ? to : from + (to - from) * s;
}
}  // namespace

Routine MoveObject::TranslateDealerCardTo(NodeRef thisTransform, Vec3 startPos, Vec3 endPos,
                                          float value, MoveType moveType) {
    const double r = motion::rate(startPos, endPos, value, moveType);
    double t = 0;
    for (;;) {
        t = motion::advance(t, r, Time::deltaTime());
        Node* n = thisTransform.get();
        if (!n) co_return;
        n->setPosition(along(startPos, endPos, t));
        co_await eng::nextFrame();
        // Tested after the wait, so the landed position is set one frame before the caller
        // resumes; Translation2 resumes it at the end of the landing frame instead.
        if (t >= 1) co_return;
    }
}

Routine MoveObject::TranslateDealerCardTo(NodeRef thisTransform, Vec3 endPos, float value,
                                          MoveType moveType) {
    Node* n = thisTransform.get();
    if (!n) co_return;
    const Vec3 from = n->position();
    co_await TranslateDealerCardTo(thisTransform, from, endPos, value, moveType);
}

Routine MoveObject::Translation2(NodeRef thisTransform, Vec3 startPos, Vec3 endPos, float value,
                                 MoveType moveType) {
    const double r = motion::rate(startPos, endPos, value, moveType);
    double t = 0;
    for (;;) {
        t = motion::advance(t, r, Time::deltaTime());
        if (Node* n = thisTransform.get())
            n->setPosition(along(startPos, endPos, t));
        else
            eng::Log::write("Miising Refference Exception At MoveOnject ");
        co_await eng::endOfFrame();
        if (t >= 1) co_return;
    }
}

Routine MoveObject::TranslateTo2(NodeRef thisTransform, Vec3 endPos, float value,
                                 MoveType moveType) {
    Node* n = thisTransform.get();
    if (!n) co_return;
    const Vec3 from = n->position();
    co_await Translation2(thisTransform, from, endPos, value, moveType);
}

Routine MoveObject::Rotation(NodeRef thisTransform, Vec3 degrees, float time) {
    Node* n = thisTransform.get();
    if (!n) co_return;
    const Quat from = n->rotation();
    const Quat to = from * Quat::euler(degrees);
    const double r = motion::rate({}, {}, time, MoveType::Time);
    double t = 0;
    for (;;) {
        t = motion::advance(t, r, Time::deltaTime());
        n = thisTransform.get();
        if (!n) co_return;
        // Progress is used without ease(), so the turn keeps an even pace.
        n->setRotation(t >= 1 ? to : Quat::slerp(from, to, static_cast<float>(t)));
        co_await eng::endOfFrame();
        if (t >= 1) co_return;
    }
}

Routine MoveObject::ScaleAnimation(NodeRef target, Vec3 to, float animTime, float delay) {
    if (delay > 0) co_await eng::seconds(delay);
    Node* n = target.get();
    if (!n) co_return;
    // Read after the delay, so scale changes made during the wait are the starting point.
    const Vec3 from = n->localScale();
    float remaining = animTime;
    for (;;) {
        n = target.get();
        if (!n) co_return;
        if (remaining <= 0) {
            n->setLocalScale(to);
            co_return;
        }
        remaining -= Time::deltaTime();
        // The fraction still to go: with 0.1 s left of 0.4 s it is 0.25, three quarters of the way
        // to the target. An animTime of zero or less has already returned above, so the divisor is
        // positive.
        const float f = eng::clamp01(remaining / animTime);
        n->setLocalScale(to + (from - to) * f);
        co_await eng::nextFrame();
    }
}

}  // namespace rummy
