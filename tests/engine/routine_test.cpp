// The frame loop's promises: the order of the kinds of wait within a frame, routines that end
// with their objects, waits on routines that are already over, and time scale 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/frame_time.h"
#include "engine/components.h"
#include "engine/engine.h"
#include "engine/scheduler.h"

using namespace eng;

namespace {
using testsupport::kDt;

// The log belongs to the test, so update() and the routine's resumptions land in one list and
// their order within a frame can be compared.
struct Recorder : Behaviour {
    std::vector<std::string>* log;
    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    void update() override { log->push_back("update"); }

    // Each entry after "begun" is pushed just behind its wait, so where it lands in the log shows
    // when that wait resumed.
    Routine waitsOfEveryKind() {
        log->push_back("begun");
        co_await endOfFrame();
        log->push_back("end-of-frame");
        co_await nextFrame();
        log->push_back("next-frame");
        // A wait of zero seconds still gives up the frame: the test finds "seconds" one step after
        // "next-frame", not beside it. The until() below, true from the start, costs a frame in
        // the same way.
        co_await seconds(0);
        log->push_back("seconds");
        co_await until([] { return true; });
        log->push_back("until");
    }
};

struct LateUpdate : Behaviour {
    std::vector<std::string>* log;
    explicit LateUpdate(std::vector<std::string>* l) : log(l) {}
    // This never returns by itself. It adds one entry per resumption, so the size of the log
    // counts the frame ends it saw.
    Routine onEnd() {
        for (;;) {
            co_await endOfFrame();
            log->push_back("frame-end");
        }
    }
};
}  // namespace

TEST(Routines, KindsOfWaitRunInTheirPlaceInTheFrame) {
    Engine e;
    std::vector<std::string> log;
    Node* n = e.sceneRoot().addChild("R");
    auto* r = n->add<Recorder>(&log);
    r->startRoutine(r->waitsOfEveryKind());
    EXPECT_EQ(log, (std::vector<std::string>{"begun"}));  // runs at once up to its first wait
    log.clear();
    e.step(kDt);  // update, then the end of this same frame
    EXPECT_EQ(log, (std::vector<std::string>{"update", "end-of-frame"}));
    log.clear();
    e.step(kDt);  // a next-frame wait resumes after update() of the following frame
    EXPECT_EQ(log, (std::vector<std::string>{"update", "next-frame"}));
    log.clear();
    e.step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "seconds"}));
    log.clear();
    e.step(kDt);
    EXPECT_EQ(log, (std::vector<std::string>{"update", "until"}));
    // The "until" entry was the routine's last act, so it ran off its end in that step and the
    // scheduler no longer counts it.
    EXPECT_EQ(e.scheduler().activeCount(), 0u);
}

// The loop asks for the next frame end while the current one is being handled. That new wait must
// be held over to the following frame; resumed in the same pass, the loop would log more than one
// entry per step.
TEST(Routines, EndOfFrameLoopRunsOncePerFrame) {
    Engine e;
    std::vector<std::string> log;
    auto* b = e.sceneRoot().addChild("L")->add<LateUpdate>(&log);
    b->startRoutine(b->onEnd());
    for (int i = 0; i < 3; ++i) e.step(kDt);
    EXPECT_EQ(log.size(), 3u);
}

namespace {
struct Mover : Behaviour {
    int steps = 0;
    bool finished = false;
    Routine run(float secs) {
        co_await seconds(secs);
        finished = true;
    }
    // Has no end of its own, so a handle to it stays running until something outside stops it.
    // Tests use it where a routine must not finish by chance.
    Routine count() {
        for (;;) {
            ++steps;
            co_await nextFrame();
        }
    }
    Routine child(int* out) {
        co_await nextFrame();
        *out += 1;
    }
    // The amounts added show how far it got: 1 from the child, 10 once the child has ended, 100
    // once the other routine has. So 11 means it is waiting on the other, and 111 that it is
    // through.
    Routine parent(int* out, RoutineHandle other) {
        co_await child(out);  // nested: resumes the moment the child ends
        *out += 10;
        co_await other;       // a routine started elsewhere
        *out += 100;
    }
    // With no wait in it, this is over before startRoutine() returns.
    Routine quick() { co_return; }
};
}  // namespace

TEST(Routines, GameTimeWaitsFollowTheTimeScaleAndRealTimeWaitsDoNot) {
    Engine e;
    auto* m = e.sceneRoot().addChild("M")->add<Mover>();
    struct Real : Behaviour {
        bool done = false;
        Routine run() {
            co_await realtimeSeconds(0.5f);
            done = true;
        }
    };
    auto* r = e.sceneRoot().addChild("Real")->add<Real>();
    m->startRoutine(m->run(0.5f));
    r->startRoutine(r->run());
    // The scale drops to 0 after both routines have begun to wait, so this covers waits already
    // under way.
    Time::setTimeScale(0);
    for (int i = 0; i < 60; ++i) e.step(kDt);
    EXPECT_FALSE(m->finished);
    EXPECT_TRUE(r->done);
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
    // No game time passed in the 60 frames above, so the half second starts counting only here: 29
    // frames fall short of it and two more reach it. Which of those two ends the wait is left
    // open.
    Time::setTimeScale(1);
    for (int i = 0; i < 29; ++i) e.step(kDt);
    EXPECT_FALSE(m->finished);
    e.step(kDt);
    e.step(kDt);
    EXPECT_TRUE(m->finished);
}

TEST(Routines, DestroyingTheObjectEndsItsRoutinesMidWait) {
    Engine e;
    Node* n = e.sceneRoot().addChild("M");
    auto* m = n->add<Mover>();
    RoutineHandle h = m->startRoutine(m->count());
    e.step(kDt);
    EXPECT_TRUE(h.running());
    destroy(n);
    EXPECT_TRUE(h.running());  // destruction waits for the end of the frame
    e.step(kDt);
    EXPECT_FALSE(h.running());
    EXPECT_EQ(e.scheduler().activeCount(), 0u);
    EXPECT_EQ(e.sceneRoot().childCount(), 0u);
}

// Unlike destroy(), setActive(false) ends the routines at once: no step comes between the call and
// the check.
TEST(Routines, DeactivatingTheObjectEndsItsRoutines) {
    Engine e;
    Node* n = e.sceneRoot().addChild("M");
    auto* m = n->add<Mover>();
    RoutineHandle h = m->startRoutine(m->count());
    n->setActive(false);
    EXPECT_FALSE(h.running());
    EXPECT_FALSE(m->startRoutine(m->count()).valid());  // inactive objects start nothing
}

TEST(Routines, NestedRoutinesAndWaitingOnAnotherRoutine) {
    Engine e;
    auto* m = e.sceneRoot().addChild("M")->add<Mover>();
    int out = 0;
    RoutineHandle other = m->startRoutine(m->run(0.1f));
    RoutineHandle h = m->startRoutine(m->parent(&out, other));
    e.step(kDt);
    EXPECT_EQ(out, 11);  // the child ended and the parent went straight on
    // The limit of ten steps makes a wait that never resumes fail the checks below instead of
    // hanging the test.
    for (int i = 0; i < 10 && h.running(); ++i) e.step(kDt);
    EXPECT_EQ(out, 111);
    EXPECT_FALSE(h.running());
}

// A routine that is over has no later end that could wake a waiter, so the wait must go straight
// through. Suspending here would leave out at 0.
TEST(Routines, WaitingOnARoutineThatAlreadyEndedGoesStraightOn) {
    Engine e;
    auto* m = e.sceneRoot().addChild("M")->add<Mover>();
    RoutineHandle done = m->startRoutine(m->quick());
    EXPECT_FALSE(done.running());
    int out = 0;
    struct Waiter : Behaviour {
        Routine run(RoutineHandle h, int* out) {
            co_await h;
            *out = 1;
        }
    };
    auto* w = e.sceneRoot().addChild("W")->add<Waiter>();
    w->startRoutine(w->run(done, &out));
    EXPECT_EQ(out, 1);  // no frame needed
}

TEST(Routines, DestroyingAnObjectWhileItsNestedRoutineWaitsFreesTheWholeChain) {
    Engine e;
    Node* n = e.sceneRoot().addChild("M");
    auto* m = n->add<Mover>();
    int out = 0;
    // count() has no end, so the parent waiting on it cannot finish either. Only the destruction
    // of their node can bring the active count to 0.
    RoutineHandle never = m->startRoutine(m->count());
    m->startRoutine(m->parent(&out, never));
    destroy(n);
    e.step(kDt);  // under the sanitizers this proves the nested frame is freed exactly once
    EXPECT_EQ(e.scheduler().activeCount(), 0u);
}
