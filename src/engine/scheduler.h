#pragma once
// Runs routines for one engine: which routine waits on what, and who owns it.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/routine.h"

namespace eng {

class Behaviour;

class Scheduler {
public:
    ~Scheduler();
    RoutineHandle start(Behaviour* owner, Routine r);
    bool running(RoutineHandle h) const;
    void stop(RoutineHandle h);
    void stopOwner(const Behaviour* owner);
    void stopAll();

    // The routine phase: every routine whose wait (other than end of frame) is over.
    void runWaits(uint64_t frame, double gameTime, double realTime);
    void runEndOfFrame();
    size_t activeCount() const { return live_; }

    // Called by awaiters while the routine in `slot` suspends.
    void suspend(int slot, co::coroutine_handle<> h, WaitKind kind, double amount,
                 std::function<bool()>* pred, RoutineHandle other);

private:
    struct Slot {
        Routine::Handle top;
        co::coroutine_handle<> resumeAt;
        Behaviour* owner = nullptr;
        std::function<bool()> pred;
        RoutineHandle other;
        double target = 0;
        uint64_t frame = 0;
        uint64_t stamp = 0;
        uint32_t generation = 1;
        WaitKind kind = WaitKind::None;
        bool alive = false;
        bool running = false;
        bool kill = false;
    };
    struct Entry {
        int slot;
        uint32_t generation;
    };
    void resume(int slot);
    void finish(int slot);
    bool eligible(const Slot& s, uint64_t frame, double gameTime, double realTime) const;
    void compact();

    std::vector<Slot> slots_;
    std::vector<int> free_, freeLater_;
    std::vector<Entry> order_;  // live routines in the order they were started
    size_t live_ = 0;
    uint64_t stamp_ = 0;
    uint64_t frame_ = 0;
    double gameTime_ = 0, realTime_ = 0;
    int phaseDepth_ = 0;
};

}  // namespace eng
