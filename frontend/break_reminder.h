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
    static constexpr const char* kScene = "break";

    static void install(eng::World& world);
    /// Counts from now: a new choice in the corner gives the full time.
    static void restart(eng::World& world);
    static void resume(eng::World& world);
    static double played(eng::World& world);
    /// From the moment a scene is held back until a grown-up lets the game go on.
    static bool onBreak(eng::World& world);
    /// The stored choice in minutes, 0 when off.
    static int minutes(eng::World& world);

private:
    /// The count and the held-back scene, kept by the World (World::service).
    struct State {
        double played = 0;
        std::string heldBack;
    };
    static State& state(eng::World& world);
};

}  // namespace frontend
