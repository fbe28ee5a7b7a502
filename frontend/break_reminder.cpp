/*
 * Adds up frame times in a per-World state and lets a scene filter swap the requested scene for
 * the break screen. The swapped-out name in heldBack doubles as the on-break flag until resume
 * clears it.
 */
#include "frontend/break_reminder.h"

#include <algorithm>

#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace frontend {

int BreakReminder::minutes(eng::World& world) { return world.prefs().get(eng::settings::playReminder); }

BreakReminder::State& BreakReminder::state(eng::World& world) { return world.service<State>(); }
void BreakReminder::restart(eng::World& world) { state(world).played = 0; }
double BreakReminder::played(eng::World& world) { return state(world).played; }
bool BreakReminder::onBreak(eng::World& world) { return !state(world).heldBack.empty(); }

void BreakReminder::install(eng::World& world) {
    state(world) = {};
    world.addFrameStep([](eng::World& w, float dt) {
        if (w.sceneName() != kScene) state(w).played += dt;
    });
    world.setSceneFilter([](eng::World& w, const std::string& next) {
        int m = minutes(w);
        State& s = state(w);
        // With 20 minutes chosen, scenes pass until played reaches 1200 seconds. Moves into or out
        // of the break screen also pass, or resume could be held back again.
        if (m == 0 || s.played < m * 60.0 || w.sceneName() == kScene || next == kScene) return next;
        s.heldBack = next;
        w.trace().info("Time for a break: " + next + " waits");
        return std::string(kScene);
    });
}

void BreakReminder::resume(eng::World& world) {
    State& s = state(world);
    s.played = 0;
    // Copied before heldBack is cleared; with nothing held back, the main menu loads.
    std::string next = s.heldBack.empty() ? std::string("mainmenu") : s.heldBack;
    s.heldBack.clear();
    world.loadScene(next);
}

}  // namespace frontend
