/*
 * Turns SDL's performance counter into capped frame times, each measured from the previous tick or
 * restart.
 */
#include "engine/platform/frame_clock.h"

#include <SDL.h>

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

}  // namespace eng
