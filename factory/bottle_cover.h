#pragma once
// "BottelCover": a row of five filled bottles rides the conveyor through the capping machine,
// where each pull of "liver1" caps one bottle, and then through the stamping machine, where
// each pull of "liver2" stamps one. After the tenth pull the row runs off and Next comes in.
// The game state's LiverBtnz says which of the two levers an arriving bottle arms.

#include "shell/scene/scene_script.h"

namespace factory {

class BottleCover : public shell::SceneScript<BottleCover> {
public:
    /// Lever pulls so far, 0 to 10: pulls 1 to 5 cap bottles 1 to 5, pulls 6 to 10 stamp them.
    int count = 0;
    /// Stamps so far, 0 to 5.
    int covercount = 0;

    static void operations(eng::Operations<BottleCover>& ops);
    static void fields(eng::Fields<BottleCover>& f);

    /// The conveyor runs from the start and brings the first bottle under the capping head.
    void Start() override;

    // --- Buttons ---
    void CapLiver();
    void CoverLiver();
    void nextBtn();

    // --- Completion messages and delayed calls ---
    /// The row stopped: arms the capping or the stamping lever.
    void OilValve();
    /// The capping head is down on the bottle.
    void ShowBottelCap();
    /// Sends the row on to its next stop, or off the belt after the tenth pull.
    void nextBottel();
    void StartBelt();
    void aajaNext();

    // --- Steps with arguments ---
    void MoveBottel(float x, float y, float tim, float dela);
    void MoveCamera(float x);
    /// The hint arrow placement, leaving the arrow hidden until the next bottle arrives.
    void downArrow(float pX, float pY);

private:
    void pressLabel();
};

}  // namespace factory
