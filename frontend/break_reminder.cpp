#include "frontend/break_reminder.h"

#include <algorithm>

#include "engine/core/preferences.h"
#include "engine/core/world.h"

namespace frontend {

int BreakReminder::minutes(eng::World& world) {
    eng::Preferences& p = world.prefs();
    int m = p.hasKey(kKey) ? p.getInt(kKey) : 0;
    return std::find(std::begin(kChoices), std::end(kChoices), m) != std::end(kChoices) ? m : 0;
}

void BreakReminder::install(eng::World& world) {
    s_played = 0;
    s_heldBack.clear();
    world.addFrameStep([](eng::World& w, float dt) {
        if (w.sceneName() != kScene) s_played += dt;
    });
    world.setSceneFilter([](eng::World& w, const std::string& next) {
        int m = minutes(w);
        if (m == 0 || s_played < m * 60.0 || w.sceneName() == kScene || next == kScene) return next;
        s_heldBack = next;
        w.trace().info("Time for a break: " + next + " waits");
        return std::string(kScene);
    });
}

void BreakReminder::resume(eng::World& world) {
    s_played = 0;
    std::string next = s_heldBack.empty() ? std::string("mainmenu") : s_heldBack;
    s_heldBack.clear();
    world.loadScene(next);
}

}  // namespace frontend
