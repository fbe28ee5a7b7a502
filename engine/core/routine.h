#pragma once
// Stepwise routines: a coroutine that runs a step, waits some seconds of game time with
// `co_await Wait{s}`, and continues. The scheduler resumes it; it ends with its behaviour,
// when its object is deactivated, or at a scene load.
//
//   Routine ReadyEffect::cycle() {
//       for (;;) { co_await Wait{0.2f}; show(); co_await Wait{0.2f}; hide(); }
//   }

#include <utility>
#include "engine/core/portability.h"

namespace eng {

struct Wait {
    float seconds = 0;
};

class Routine {
public:
    struct promise_type {
        float wait = 0;
        Routine get_return_object() { return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)}; }
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { throw; }
        coro::suspend_always await_transform(Wait w) {
            wait = w.seconds;
            return {};
        }
    };

    Routine() = default;
    explicit Routine(coro::coroutine_handle<promise_type> h) : m_handle(h) {}
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    /// Seconds the routine asked to wait at its last suspension.
    float wait() const { return m_handle ? m_handle.promise().wait : 0; }
    void resume() {
        if (!done()) m_handle.resume();
    }

private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    coro::coroutine_handle<promise_type> m_handle;
};

}  // namespace eng
