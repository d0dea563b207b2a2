// The motion routines: where a move lands and when, what each kind of wait means for a caller,
// objects removed in flight, the card flip and the pick-up scaling.
#include "motion/move_object.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "motion/rotation_animation.h"

using namespace eng;
using rummy::MoveObject;
using rummy::RotationAnimation;
using Type = rummy::MoveObject::MoveType;

namespace {
const char* kMissing = "Miising Refference Exception At MoveOnject ";

struct Table {
    Engine e;
    MoveObject* mo = e.sceneRoot().addChild("MoveObject")->add<MoveObject>();
    Node* card = e.sceneRoot().addChild("Card");
};
}  // namespace

// Each case moves a card from (100, 200) by `dx` along x. `steps` is the first step at which
// the frame times add up to the whole move; the step at t = 0.5 (if any) is at the middle.
TEST(MoveObject, LandsExactlyOnTheEndAtTheStepThatCompletesTheMoveAndEndsAFrameLater) {
    struct Case {
        const char* name;
        bool dealer;  // TranslateDealerCardTo (next frame) or TranslateTo2 (end of frame)
        Type type;
        float value, dx, dt;
        int steps, midStep;
    };
    const Case cases[] = {
        {"0.3 s at 20 fps", false, Type::Time, 0.3f, 300, 0.05f, 6, 3},
        {"0.3 s at 10 fps (3 x 0.1f falls short of 0.3f in float)", false, Type::Time, 0.3f, 300,
         0.1f, 3, 0},
        {"0.3 s at 60 fps", false, Type::Time, 0.3f, 300, 1.f / 60, 18, 9},
        {"0.3 s in uneven 0.07 s frames", false, Type::Time, 0.3f, 300, 0.07f, 5, 0},
        {"speed 10 over 5 units takes 0.5 s", false, Type::Speed, 10, 5, 0.125f, 4, 2},
        {"speed 10 over 5 units at 10 fps", false, Type::Speed, 10, 5, 0.1f, 5, 0},
        {"dealt card 0.075 s at 60 fps", true, Type::Time, 0.075f, 400, 1.f / 60, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        t.e.step(c.dt);  // the frame time the first step sees
        const Vec3 from{100, 200, 0}, to{100 + c.dx, 200, 0};
        t.card->setPosition(from);
        const RoutineHandle h =
            t.mo->startRoutine(c.dealer ? t.mo->TranslateDealerCardTo(t.card, to, c.value, c.type)
                                        : t.mo->TranslateTo2(t.card, to, c.value, c.type));
        // Step 1 ran at start; every frame adds one.
        for (int step = 1; step < c.steps; ++step) {
            EXPECT_LT(t.card->position().x, to.x) << "step " << step;
            if (step == c.midStep) EXPECT_NEAR(t.card->position().x, from.x + c.dx / 2, 1e-3);
            t.e.step(c.dt);
        }
        EXPECT_EQ(t.card->position(), to);
        EXPECT_TRUE(h.running());
        t.e.step(c.dt);
        EXPECT_FALSE(h.running());
        EXPECT_EQ(t.card->position(), to);
    }
}

TEST(MoveObject, AZeroSpanSetsThePositionOnceAndEndsOnTheNextFrame) {
    struct Case {
        const char* name;
        Type type;
        float value, dx;
        bool beforeAnyFrame;  // frame time 0: no 0 × infinity
    };
    const Case cases[] = {
        {"speed over coincident points", Type::Speed, 10, 0, false},
        {"speed over coincident points before the first frame", Type::Speed, 10, 0, true},
        {"time 0", Type::Time, 0, 250, false},
        {"speed 0 would never arrive", Type::Speed, 0, 250, false},
    };
    for (const Case& c : cases) {
        for (bool dealer : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dealer ? " (dealer)" : ""));
            Table t;
            if (!c.beforeAnyFrame) t.e.step(1.f / 60);
            const Vec3 to{300 + c.dx, 300, 0};
            t.card->setPosition({300, 300, 0});
            const RoutineHandle h =
                t.mo->startRoutine(dealer ? t.mo->TranslateDealerCardTo(t.card, to, c.value, c.type)
                                          : t.mo->TranslateTo2(t.card, to, c.value, c.type));
            EXPECT_EQ(t.card->position(), to);
            t.card->setPosition({1, 2, 0});  // a second write would undo this
            t.e.step(1.f / 60);
            EXPECT_FALSE(h.running());
            EXPECT_EQ(t.card->position(), Vec3(1, 2, 0));
        }
    }
}

TEST(MoveObject, TranslateTo2LogsEachRemainingStepOfARemovedObjectAndRunsToItsEnd) {
    Table t;
    Log::Capture log;
    t.e.step(0.05f);
    t.card->setPosition({0, 0, 0});
    const RoutineHandle h =
        t.mo->startRoutine(t.mo->TranslateTo2(t.card, {600, 0, 0}, 0.3f, Type::Time));  // 6 steps
    t.e.step(0.05f);                                                                    // step 2
    destroy(t.card);
    t.e.step(0.05f);  // step 3 still finds the card; it goes at the end of this frame
    EXPECT_EQ(log.count(kMissing), 0);
    for (int i = 0; i < 5; ++i) t.e.step(0.05f);  // steps 4, 5, 6, then the end
    EXPECT_EQ(log.count(kMissing), 3);
    EXPECT_EQ(log.lines().size(), 3u);
    EXPECT_FALSE(h.running());
}

TEST(MoveObject, OtherRoutinesEndQuietlyWhenTheirObjectIsRemoved) {
    struct Case {
        const char* name;
        Routine (*make)(MoveObject*, Node*);
    };
    const Case cases[] = {
        {"TranslateDealerCardTo",
         [](MoveObject* m, Node* n) {
             return m->TranslateDealerCardTo(n, {0, 0, 0}, {600, 0, 0}, 0.3f, Type::Time);
         }},
        {"Rotation",
         [](MoveObject* m, Node* n) {
             return m->Rotation(n, {0, 180, 0}, 0.4f);
         }},
        {"ScaleAnimation",
         [](MoveObject* m, Node* n) { return m->ScaleAnimation(n, Vec3::one() * 1.3f, 0.2f, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table t;
        Log::Capture log;
        t.e.step(0.05f);
        const RoutineHandle h = t.mo->startRoutine(c.make(t.mo, t.card));
        destroy(t.card);
        t.e.step(0.05f);  // the card goes at the end of this frame
        t.e.step(0.05f);
        EXPECT_FALSE(h.running());
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(MoveObject, CallersWaitNestedOrOnTheHandle) {
    struct Caller : Behaviour {
        Node* card = nullptr;
        uint64_t nestedDone = 0, handleDone = 0;
        Routine nested() {
            co_await MoveObject::instance->TranslateTo2(card, {500, 0, 0}, 0.2f, Type::Time);
            nestedDone = Time::frameCount();
        }
        Routine viaHandle() {
            const RoutineHandle h = MoveObject::instance->startRoutine(
                MoveObject::instance->TranslateDealerCardTo(card, {0, 500, 0}, 0.2f, Type::Time));
            co_await h;
            handleDone = Time::frameCount();
        }
    };
    Table t;
    t.e.step(0.05f);
    Node* other = t.e.sceneRoot().addChild("Other");
    auto* a = t.e.sceneRoot().addChild("A")->add<Caller>();
    auto* b = t.e.sceneRoot().addChild("B")->add<Caller>();
    a->card = t.card;
    b->card = other;
    a->startRoutine(a->nested());
    b->startRoutine(b->viaHandle());
    for (int i = 0; i < 6; ++i) t.e.step(0.05f);
    // 4 steps of 0.05 s from frame 1: both moves land in frame 4 and end in frame 5. The nested
    // waiter goes on the moment its move ends, the handle waiter in the next routine phase.
    EXPECT_EQ(a->nestedDone, 5u);
    EXPECT_EQ(b->handleDone, 6u);
    EXPECT_EQ(t.card->position(), Vec3(500, 0, 0));
    EXPECT_EQ(other->position(), Vec3(0, 500, 0));
}

TEST(MoveObject, AMoveStartedOnTheMoveObjectOutlivesItsCallerAndANestedOneDoesNot) {
    struct Caller : Behaviour {
        Routine nested(Node* card) {
            co_await MoveObject::instance->TranslateTo2(card, {500, 0, 0}, 0.5f, Type::Time);
        }
        Routine started(Node* card) {
            co_await MoveObject::instance->startRoutine(
                MoveObject::instance->TranslateTo2(card, {500, 0, 0}, 0.5f, Type::Time));
        }
    };
    Table t;
    Node* card2 = t.e.sceneRoot().addChild("Card2");
    t.e.step(0.05f);
    Node* caller = t.e.sceneRoot().addChild("Caller");
    auto* c = caller->add<Caller>();
    c->startRoutine(c->nested(t.card));
    c->startRoutine(c->started(card2));
    t.e.step(0.05f);
    destroy(caller);
    for (int i = 0; i < 20; ++i) t.e.step(0.05f);
    EXPECT_LT(t.card->position().x, 500);
    EXPECT_EQ(card2->position(), Vec3(500, 0, 0));
}

TEST(MoveObject, RotationFlipsACard180DegreesAboutYIn0_4Seconds) {
    Table t;
    t.e.step(0.1f);
    t.card->setLocalEuler({0, 0, 10});  // turned a little on the table
    const Quat from = t.card->rotation();
    const Quat to = from * Quat::euler(0, 180, 0);
    const RoutineHandle h = t.mo->startRoutine(t.mo->Rotation(t.card, {0, 180, 0}, 0.4f));
    EXPECT_NEAR(Quat::angle(from, t.card->rotation()), 45, 0.05);
    t.e.step(0.1f);
    EXPECT_NEAR(Quat::angle(from, t.card->rotation()), 90, 0.05);
    t.e.step(0.1f);
    t.e.step(0.1f);
    EXPECT_EQ(t.card->rotation(), to);
    // Face down became face up: the card's front now points the other way.
    EXPECT_NEAR(t.card->rotation().rotate({0, 0, 1}).z, -1, 1e-5);
    EXPECT_TRUE(h.running());
    t.e.step(0.1f);
    EXPECT_FALSE(h.running());
}

TEST(MoveObject, ScaleAnimationMovesLinearlyAndEndsExactlyAtTo) {
    struct Case {
        float animTime, delay, dt;
        int framesOfDelay;
    };
    const Case cases[] = {
        {0.2f, 0, 0.03f, 0}, {0.2f, 0, 1.f / 60, 0}, {0.2f, 0.1f, 0.07f, 2}, {0, 0, 0.05f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.animTime << " s after " << c.delay << " s, frames of " << c.dt << " s");
        Table t;
        t.e.step(c.dt);
        const Vec3 to = Vec3::one() * 1.3f;
        const RoutineHandle h =
            t.mo->startRoutine(t.mo->ScaleAnimation(t.card, to, c.animTime, c.delay));
        for (int i = 0; i < c.framesOfDelay; ++i) {
            EXPECT_EQ(t.card->localScale(), Vec3::one());
            t.e.step(c.dt);
        }
        if (c.animTime > 0) {  // the first step takes one frame's time off
            const float f = (c.animTime - c.dt) / c.animTime;
            EXPECT_NEAR(t.card->localScale().x, 1.3f - 0.3f * f, 1e-5);
        }
        for (int i = 0; i < 40 && h.running(); ++i) {
            EXPECT_LE(t.card->localScale().x, 1.3f);
            t.e.step(c.dt);
        }
        EXPECT_FALSE(h.running());
        EXPECT_EQ(t.card->localScale(), to);
    }
}

TEST(RotationAnimation, SpinsItsTwoObjectsInOppositeSenses) {
    Engine e;
    auto* r = e.sceneRoot().addChild("Spinner")->add<RotationAnimation>();
    Node* cw = e.sceneRoot().addChild("A");
    Node* acw = e.sceneRoot().addChild("B");
    r->ClockWise = cw;
    r->AntiClockWise = acw;
    for (int i = 0; i < 10; ++i) e.step(0.1f);  // 1 s at 50 degrees a second
    EXPECT_NEAR(cw->localEuler().z, 50, 1e-3);
    EXPECT_NEAR(acw->localEuler().z, 310, 1e-3);
    r->ClockWise = nullptr;  // either may be absent
    e.step(0.1f);
    EXPECT_NEAR(acw->localEuler().z, 305, 1e-3);
}
