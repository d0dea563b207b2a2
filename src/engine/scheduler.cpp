/*
 * Steps coroutines for one engine, with one slot for each chain of nested routines. start() takes
 * over a routine's frame and runs it at once; when the routine waits, the awaiter calls back
 * through suspendOn() into suspend(), which writes the wait onto the slot. runWaits() and
 * runEndOfFrame() then walk order_, oldest routine first, and resume those that are due. finish()
 * ends a routine and raises the slot's generation, which makes old handles and order_ entries
 * stale. A resumed routine may start or stop others, so the loops go by index and look slots up
 * again.
 */
#include "engine/scheduler.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pool.h"

namespace eng {

// Routine frames come from the engine's free lists.
void* Routine::promise_type::operator new(std::size_t n) { return pool::allocate(n); }
void Routine::promise_type::operator delete(void* p, std::size_t n) noexcept { pool::release(p, n); }

// Called inside the coroutine's catch handler, so the bare throw raises the same exception again
// to learn its type. Nothing leaves this method, so the routine goes on to its final suspend and
// counts as ended; a parent awaiting it continues as after a normal return.
void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::write(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::write("Routine ended by an exception");
    }
}

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (h_) h_.destroy();
        h_ = o.h_;
        o.h_ = nullptr;
    }
    return *this;
}

bool RoutineHandle::running() const {
    return valid() && Engine::hasCurrent() && Engine::current().scheduler().running(*this);
}

namespace detail {
bool WaitAwaiter::await_ready() const noexcept {
    // Waiting on a routine that has already ended goes straight on.
    return kind == WaitKind::Routine && !other.running();
}
void suspendOn(int slot, co::coroutine_handle<> h, WaitKind kind, double amount,
               std::function<bool()>* pred, RoutineHandle other) {
    Engine::current().scheduler().suspend(slot, h, kind, amount, pred, other);
}
}  // namespace detail

// ---------------------------------------------------------------- scheduler
Scheduler::~Scheduler() { stopAll(); }

// Runs the routine up to its first wait before returning, so the handle may already have ended
// when the caller gets it. An empty routine gives a handle that is not valid.
RoutineHandle Scheduler::start(Behaviour* owner, Routine r) {
    if (!r.valid()) return {};
    int idx;
    if (!free_.empty()) {
        idx = free_.back();
        free_.pop_back();
    } else {
        idx = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[idx];
    s.top = r.release();
    s.top.promise().slot = idx;
    s.resumeAt = s.top;
    s.owner = owner;
    if (owner) ++owner->liveRoutines_;
    s.alive = true;
    s.kill = false;
    s.kind = WaitKind::None;
    ++live_;
    order_.push_back({idx, s.generation});
    // Built before resume(), which may finish the routine and raise the generation, or grow slots_
    // and leave `s` dangling.
    RoutineHandle h{idx, s.generation};
    resume(idx);
    return h;
}

// A handle holds while its generation matches: {3, 1} stops matching once slot 3 is finished and
// moves to generation 2, even if another routine then takes the slot.
bool Scheduler::running(RoutineHandle h) const {
    return h.slot >= 0 && h.slot < static_cast<int>(slots_.size()) && slots_[h.slot].alive &&
           slots_[h.slot].generation == h.generation;
}

void Scheduler::suspend(int slot, co::coroutine_handle<> h, WaitKind kind, double amount,
                        std::function<bool()>* pred, RoutineHandle other) {
    // The slot stands for the whole chain, while `h` is the coroutine that waits, perhaps a nested
    // one; resumeAt therefore differs from top during nested waits.
    Slot& s = slots_[slot];
    s.resumeAt = h;
    s.kind = kind;
    s.frame = frame_;
    s.stamp = ++stamp_;
    s.other = other;
    // Counted from the time the last runWaits() was given: at 10.0, seconds(1.5f) is due from
    // 11.5.
    if (kind == WaitKind::GameTime) s.target = gameTime_ + amount;
    if (kind == WaitKind::RealTime) s.target = realTime_ + amount;
    if (kind == WaitKind::Until && pred) s.pred = std::move(*pred);
}

void Scheduler::resume(int idx) {
    {
        Slot& s = slots_[idx];
        s.running = true;
        s.kind = WaitKind::None;
        s.pred = nullptr;
    }
    co::coroutine_handle<> h = slots_[idx].resumeAt;
    h.resume();
    Slot& s = slots_[idx];  // the vector may have grown while the routine ran
    s.running = false;
    // Tests the outermost frame: a nested routine that ends passes control to its parent within
    // the same h.resume().
    if (s.top.done() || s.kill) finish(idx);
}

void Scheduler::finish(int idx) {
    Slot& s = slots_[idx];
    if (!s.alive) return;
    if (s.running) {  // it stopped itself: end it once it suspends
        s.kill = true;
        return;
    }
    if (s.owner) --s.owner->liveRoutines_;
    s.owner = nullptr;
    // The slot is emptied before the frame is destroyed, as destructors of the routine's locals
    // may call back into the scheduler.
    Routine::Handle top = s.top;
    s.top = nullptr;
    s.resumeAt = nullptr;
    s.alive = false;
    s.kill = false;
    s.pred = nullptr;
    s.kind = WaitKind::None;
    ++s.generation;
    --live_;
    // Slots freed during a phase are reused only after it, so the phase's list stays exact.
    (phaseDepth_ ? freeLater_ : free_).push_back(idx);
    // Destroying the outermost frame destroys the nested routines it was waiting on.
    if (top) top.destroy();
}

void Scheduler::stop(RoutineHandle h) {
    if (running(h)) finish(h.slot);
}

void Scheduler::stopOwner(const Behaviour* owner) {
    if (!owner || owner->liveRoutines_ == 0) return;
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive && slots_[i].owner == owner) finish(static_cast<int>(i));
}

void Scheduler::stopAll() {
    for (size_t i = 0; i < slots_.size(); ++i)
        if (slots_[i].alive) finish(static_cast<int>(i));
}

bool Scheduler::eligible(const Slot& s, uint64_t frame, double gameTime, double realTime) const {
    if (s.frame >= frame) return false;  // every wait lasts at least until the next frame
    switch (s.kind) {
        case WaitKind::GameTime: return gameTime >= s.target;
        case WaitKind::RealTime: return realTime >= s.target;
        case WaitKind::Until: return !s.pred || s.pred();
        case WaitKind::NextFrame: return true;
        // If the awaited routine comes earlier in order_ and ends in this phase, the waiter can go
        // on in the same phase; otherwise it goes on in a later one.
        case WaitKind::Routine: return !running(s.other);
        default: return false;
    }
}

void Scheduler::runWaits(uint64_t frame, double gameTime, double realTime) {
    frame_ = frame;
    gameTime_ = gameTime;
    realTime_ = realTime;
    ++phaseDepth_;
    // Routines started during the phase are appended and looked at too; they are never due.
    for (size_t k = 0; k < order_.size(); ++k) {
        // A copy, since a resumed routine may start another and make order_ reallocate.
        const Entry e = order_[k];
        const Slot& s = slots_[e.slot];
        if (!s.alive || s.generation != e.generation || s.running) continue;
        if (s.kind == WaitKind::None || s.kind == WaitKind::EndOfFrame) continue;
        if (eligible(s, frame, gameTime, realTime)) resume(e.slot);
    }
    --phaseDepth_;
    compact();
}

void Scheduler::runEndOfFrame() {
    ++phaseDepth_;
    const uint64_t limit = stamp_;  // waits begun during this phase belong to the next frame
    for (size_t k = 0; k < order_.size(); ++k) {
        const Entry e = order_[k];
        const Slot& s = slots_[e.slot];
        if (!s.alive || s.generation != e.generation || s.running) continue;
        // Frame numbers could not decide this, as an end-of-frame wait may be due in the frame it
        // began. With limit 40, a routine that waits again here gets stamp 41 or more and is left
        // for the next call.
        if (s.kind == WaitKind::EndOfFrame && s.stamp <= limit) resume(e.slot);
    }
    --phaseDepth_;
    compact();
}

void Scheduler::compact() {
    if (phaseDepth_) return;
    // remove_if keeps the remaining entries in their order, so routines go on being resumed in the
    // order they were started.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [this](const Entry& e) {
                                    const Slot& s = slots_[e.slot];
                                    return !s.alive || s.generation != e.generation;
                                }),
                 order_.end());
    free_.insert(free_.end(), freeLater_.begin(), freeLater_.end());
    freeLater_.clear();
}

}  // namespace eng
