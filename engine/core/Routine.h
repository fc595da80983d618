#pragma once
#include <cstdint>
#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

/// Names one started routine, to ask whether it still waits (see Component::RoutineWaits); 0 is none.
using RoutineId = uint64_t;

/// A timed routine: a C++20 coroutine that waits with co_await Seconds(t), NextFixedStep() or
/// NextFrame(). Start it with Component::StartRoutine; it runs at once up to its first wait.
///
///   Routine Door::Open() { anim->SetTrigger("open"); co_await Seconds(0.5f); Close(); }
///   StartRoutine(Open());
class Routine {
  public:
    struct promise_type {
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    /// Hands the frame over (to the scheduler).
    Handle Release() { return std::exchange(h_, {}); }

  private:
    Handle h_;
};

/// Awaitable: resumes after this many seconds of game time (scaled by the time scale).
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Awaitable: resumes right after the next physics step.
struct NextFixedStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

/// Awaitable: resumes in the next frame, after OnUpdate.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

}  // namespace engine
