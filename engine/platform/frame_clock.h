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

}  // namespace eng
