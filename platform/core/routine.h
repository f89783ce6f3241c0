// Resumable routines: C++20 coroutines owned by a component, resumed in the frame's scheduler
// phase, stopped when their object is deactivated or destroyed (the coroutine frame is destroyed
// then, so its locals' destructors run).
//
//     Routine Blink::flash() {
//         renderer->setEnabled(false);
//         co_await seconds(0.5f);
//         renderer->setEnabled(true);
//     }
//     ...
//     startRoutine(flash());   // runs up to its first wait at once
#pragma once

#include "platform/core/time.h"

// The coroutine library types: the standard header, or the experimental one that older standard
// libraries (the web build's) still ship.
#if __has_include(<coroutine>)
#include <coroutine>
namespace seaside::coro {
using std::coroutine_handle;
using std::suspend_always;
} // namespace seaside::coro
#else
#include <experimental/coroutine>
namespace seaside::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
} // namespace seaside::coro
#endif
#include <cstddef>
#include <cstdint>
#include <exception>
#include <utility>

namespace seaside {

// Where coroutine frames live: blocks of a few sizes carved from large chunks, so the frames of
// routines started together lie side by side and a pass over them walks memory in order. Freed
// blocks are kept for later frames; the chunks are never given back. Engine thread only.
class RoutineFramePool {
public:
    static void* allocate(std::size_t size);
    static void release(void* frame, std::size_t size) noexcept;
};

// What a suspended routine waits for.
enum class RoutineWait : uint8_t {
    NextFrame,
    Seconds,     // scaled seconds
    RealSeconds, // unscaled seconds
};

class Routine {
public:
    // Kept small: the runner reads it in every frame, and the frames of many routines should
    // stay in cache.
    struct promise_type {
        // The clock of the runner resuming routines right now, which their waits count on. One
        // for all, so no frame carries it; set and restored by the runner.
        inline static const Time* clock = nullptr;
        double wakeTime = 0; // end of a wait in seconds, on the clock the wait counts
        RoutineWait wait = RoutineWait::NextFrame;
        // Kept by the runner, here in the frame it touches anyway.
        bool resuming = false;      // inside its resume
        bool stopRequested = false; // stopped while resuming: finished when it next waits
        std::exception_ptr failure;

        static void* operator new(std::size_t size) { return RoutineFramePool::allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            RoutineFramePool::release(frame, size);
        }

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Nothing runs until the runner starts it.
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        auto& promise = handle.promise();
        const Time& clock = *Routine::promise_type::clock;
        // A negative or NaN wait is no wait: the routine goes on at the next resume.
        promise.wakeTime = (unscaled ? clock.unscaledTime : clock.time) + (seconds > 0 ? seconds : 0.0f);
        promise.wait = unscaled ? RoutineWait::RealSeconds : RoutineWait::Seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = RoutineWait::NextFrame;
    }
    void await_resume() const noexcept {}
};

// Wait in scaled seconds (stretches with the time scale; stops while it is 0).
inline WaitSeconds seconds(float s) {
    return {s, false};
}
// Wait in real seconds.
inline WaitSeconds realSeconds(float s) {
    return {s, true};
}
inline WaitFrame nextFrame() {
    return {};
}

} // namespace seaside
