#pragma once
// The grown-ups' play-time reminder. `install` hooks it into a world once per run: it counts
// game time (the break screen's aside), and once the time chosen in the parents' corner is up
// (the stored "playReminder", in minutes; 0 or absent is off), the next scene a script asks
// for is held back and the calm break screen "break" shows instead, at the end of the scene
// the child was playing. `resume` (a grown-up passed the break screen's gate) starts the count
// over and loads the scene that was held back.

#include <string>

namespace eng {
class World;
}

namespace frontend {

class BreakReminder {
public:
    static constexpr const char* kKey = "playReminder";
    static constexpr const char* kScene = "break";
    /// The choices the corner offers, in minutes (0 = off).
    static constexpr int kChoices[] = {0, 15, 30, 45};

    static void install(eng::World& world);
    /// Counts from now: a new choice in the corner gives the full time.
    static void restart() { s_played = 0; }
    static void resume(eng::World& world);
    static double played() { return s_played; }
    /// From the moment a scene is held back until a grown-up lets the game go on.
    static bool onBreak() { return !s_heldBack.empty(); }
    /// The stored choice in minutes, 0 when off, absent or not one of `kChoices`.
    static int minutes(eng::World& world);

private:
    static inline double s_played = 0;
    static inline std::string s_heldBack;
};

}  // namespace frontend
