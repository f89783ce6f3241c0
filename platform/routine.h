// Resumable routines: C++20 coroutines owned by a component, resumed in the frame's scheduler
// phase, stopped when their object is deactivated or destroyed.
//
//     Routine Blink::flash() {
//         renderer->setEnabled(false);
//         co_await seconds(0.5f);
//         renderer->setEnabled(true);
//     }
//     ...
//     startRoutine(flash());
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace seaside {

class Routine {
public:
    struct promise_type {
        double wakeTime = 0;      // scaled seconds
        bool waitFrame = false;   // wake at the next frame
        bool waitUnscaled = false;
        std::exception_ptr failure;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        // Runs up to its first wait when started.
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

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
    bool done() const { return !handle_ || handle_.done(); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits read the engine's clock when they suspend.
double routineClockNow(bool unscaled);

struct WaitSeconds {
    float seconds;
    bool unscaled = false;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wakeTime = routineClockNow(unscaled) + seconds;
        handle.promise().waitUnscaled = unscaled;
        handle.promise().waitFrame = false;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().waitFrame = true; }
    void await_resume() const noexcept {}
};

// Wait in scaled seconds (stretches with the time scale).
inline WaitSeconds seconds(float s) { return {s, false}; }
// Wait in real seconds.
inline WaitSeconds realSeconds(float s) { return {s, true}; }
inline WaitFrame nextFrame() { return {}; }

} // namespace seaside
