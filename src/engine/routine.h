#pragma once
// Timed routines: C++20 coroutines owned by a Behaviour and stepped by the frame loop.
//
//   Routine Dealer::dealCards() {
//       co_await seconds(1.5f);          // game time: stops while the time scale is 0
//       co_await realtimeSeconds(1.2f);  // real time: goes on at time scale 0
//       co_await until([this] { return ready; });
//       co_await nextFrame();
//       co_await endOfFrame();           // after this frame's layout and rendering
//       co_await dealToWaste();          // runs the nested routine to its end
//       co_await handle;                 // waits for a routine started elsewhere
//   }
//
// Every wait but endOfFrame resumes in a later frame, in the routine phase (after update()).
// A routine ends when it returns, when its Behaviour is destroyed or its object deactivated,
// or when the scene is left. Take coroutine parameters by value and never make a capturing
// lambda a coroutine: the frame outlives the lambda.
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/coroutine.h"

namespace eng {

class Behaviour;
class Scheduler;

class Routine {
public:
    struct promise_type;
    using Handle = co::coroutine_handle<promise_type>;

    struct promise_type {
        int slot = -1;                           // the scheduler slot of the whole routine chain
        co::coroutine_handle<> continuation;    // the routine waiting on this nested one

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            co::coroutine_handle<> await_suspend(Handle h) noexcept {
                if (auto c = h.promise().continuation) return c;
                return co::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a pool, so a steady game starts routines without touching the heap.
        static void* operator new(std::size_t n);
        static void operator delete(void* p, std::size_t n) noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Routine& operator=(Routine&& o) noexcept;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }

    // Awaiting a Routine runs it nested in the awaiting one; the awaiter resumes the moment
    // the nested routine ends.
    struct NestedAwaiter {
        Handle child;
        ~NestedAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        template <class P>
        co::coroutine_handle<> await_suspend(co::coroutine_handle<P> parent) noexcept {
            child.promise().continuation = parent;
            child.promise().slot = parent.promise().slot;
            return child;
        }
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && {
        Handle h = h_;
        h_ = nullptr;
        return NestedAwaiter{h};
    }

    Handle release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

private:
    explicit Routine(Handle h) : h_(h) {}
    Handle h_;
};

// A weak handle to a started routine.
struct RoutineHandle {
    int slot = -1;
    uint32_t generation = 0;
    bool valid() const { return slot >= 0; }
    // True while the routine has not ended.
    bool running() const;
};

enum class WaitKind : uint8_t { None, GameTime, RealTime, Until, NextFrame, EndOfFrame, Routine };

namespace detail {
// Records a wait on the slot of the routine being resumed.
void suspendOn(int slot, co::coroutine_handle<> h, WaitKind kind, double amount,
               std::function<bool()>* pred, RoutineHandle other);
struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> pred;
    RoutineHandle other;
    bool await_ready() const noexcept;
    template <class P>
    void await_suspend(co::coroutine_handle<P> h) {
        suspendOn(h.promise().slot, h, kind, amount, &pred, other);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter seconds(float s) { return {WaitKind::GameTime, s, {}, {}}; }
inline detail::WaitAwaiter realtimeSeconds(float s) { return {WaitKind::RealTime, s, {}, {}}; }
inline detail::WaitAwaiter until(std::function<bool()> pred) { return {WaitKind::Until, 0, std::move(pred), {}}; }
inline detail::WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}, {}}; }
inline detail::WaitAwaiter endOfFrame() { return {WaitKind::EndOfFrame, 0, {}, {}}; }
inline detail::WaitAwaiter operator co_await(RoutineHandle h) { return {WaitKind::Routine, 0, {}, h}; }

}  // namespace eng
