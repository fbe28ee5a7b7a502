#pragma once
// The leaf-separation scene "separatleaves", the first inside the factory. The belt brings a
// batch of six objects; the child drags the three pieces of trash into the can (TrashCan on
// "basketf"), then taps ten bunches of olives on two panels to shake their leaves off. The
// Next button slides in, held back behind the rate-us box on every other completion while the
// game is unrated and the device online; Next loads the next scene of the chain.

#include "shell/scene/scene_script.h"

namespace factory {

class separateLeaves : public shell::SceneScript<separateLeaves> {
public:
    /// The rate-us box; inactive in the scene data, activated or deactivated, never moved.
    eng::ObjectRef rateUsBox;
    /// The Next button object; activated when the device is offline.
    eng::ObjectRef nextButton;

    static void operations(eng::Operations<separateLeaves>& ops);
    static void fields(eng::Fields<separateLeaves>& f);

    void Start() override;
    /// The batch has arrived: the belt stops, the six objects become draggable, the can slides in.
    void StopObject();
    /// Leaf button "o" + n: its leaves fall; the fifth swaps the panels, the tenth ends the scene.
    void leavebtn(int n);
    void nextBtn();

    /// The task is done: Next slides in, enabled at once once the game is rated.
    void aajaNext();
    /// The rate-us decision, from the play counter stored under "rateUsCheck".
    void showRateUs();

    int leavesPressed() const { return count; }

private:
    int count = 0;
};

}  // namespace factory
