#pragma once
// What the title screen keeps for the whole run: whether it has started the advertising
// manager yet. A World-owned service (World::service<T>()), made on first use and destroyed
// with the World, so a second start of the title screen in the same run does not start it
// again. Main thread only.

namespace frontend {

struct TitleState {
    /// True until the title screen has started the advertising manager in this World.
    bool Ads_Intialize = true;
};

}  // namespace frontend
