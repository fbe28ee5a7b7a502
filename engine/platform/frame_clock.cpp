#include "engine/platform/frame_clock.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace eng {

double capFrameTime(double seconds) {
    if (!(seconds > 0)) return 0;  // also NaN
    return seconds < kMaxFrameTime ? seconds : kMaxFrameTime;
}

void FrameClock::restart() { m_last = SDL_GetPerformanceCounter(); }

double FrameClock::tick() {
    std::uint64_t now = SDL_GetPerformanceCounter();
    double elapsed = static_cast<double>(now - m_last) / static_cast<double>(SDL_GetPerformanceFrequency());
    // After a 2 s stall, tick returns 1/3 and the rest is dropped, not carried over.
    m_last = now;
    return capFrameTime(elapsed);
}

double FramePacer::nextDue(double now) {
    if (!m_started) {
        m_started = true;
        m_due = now + m_period;
        return now;
    }
    double wait = m_due;
    if (now > m_due + m_slack) {  // an overrun: the schedule restarts here
        m_due = now + m_period;
        return now;
    }
    m_due += m_period;
    return wait > now ? wait : now;
}

double monotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void sleepUntil(double when) {
    // The kernel's wake-up can be late by a fraction of a millisecond on a busy machine.
    constexpr double kSpin = 0.0008;
    double now = monotonicSeconds();
    if (when - now > kSpin) std::this_thread::sleep_for(std::chrono::duration<double>(when - now - kSpin));
    while (monotonicSeconds() < when) std::this_thread::yield();
}

}  // namespace eng
