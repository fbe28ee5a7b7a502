#pragma once
// Real time for the main loop, and only for it: everything else is handed the frame time.

#include <cstdint>

namespace eng {

/// The longest frame the game is ever given, so a frame after a stall or a stay in the
/// background does not jump the game.
inline constexpr double kMaxFrameTime = 1.0 / 3.0;

/// A measured frame time as the game may take it: within 0 .. kMaxFrameTime (0 for anything
/// that is not a positive number).
double capFrameTime(double seconds);

class FrameClock {
public:
    FrameClock() { restart(); }
    /// Starts measuring afresh, e.g. after the app comes back from the background.
    void restart();
    /// Seconds since the last tick (or restart), capped.
    double tick();

private:
    std::uint64_t m_last = 0;
};

/// Frames on a fixed schedule where nothing waits for the display: frame k is due at
/// start + k * period, so a late wake-up does not push every later frame back. A frame shown
/// more than `slack` after it was due (its work overran) starts the schedule afresh from
/// there rather than hurrying the next one out early: one long interval, not a long and a short.
class FramePacer {
public:
    explicit FramePacer(double periodSeconds = 1.0 / 60, double slackSeconds = 0.002)
        : m_period(periodSeconds), m_slack(slackSeconds) {}
    /// The time (seconds, on the caller's clock) the frame shown `now` should be waited for
    /// until; `now` itself when it is already due. Moves the schedule on by one frame.
    double nextDue(double now);
    /// Forgets the schedule (after a stay in the background).
    void restart() { m_started = false; }

private:
    double m_period, m_slack;
    double m_due = 0;
    bool m_started = false;
};

/// Seconds on a monotonic clock with sub-microsecond resolution.
double monotonicSeconds();
/// Sleeps until `monotonicSeconds()` reaches `when`: the kernel's timer for most of the wait,
/// a short spin for the last part so that the wake-up lands within tens of microseconds.
void sleepUntil(double when);

}  // namespace eng
