#pragma once
// "finalscene", the scene script of the closing scene "final": after the loading bar (and the
// interstitial it covers) the loaded truck drives across with the camera following, Home,
// Replay and Rate spring in and a celebration of bursts goes off every 3 s, 99 in all. Home
// loads "mainmenu", Replay "farming".
//
// The Rate button opens the grown-ups' gate (frontend/parental_gate.h) of the scene; the gate,
// once passed, calls `openStorePage` here, which hands over to the advertising manager's RateUs
// (the game's store page). `RateUs` itself stays the script's do-nothing operation.

#include "engine/core/operations.h"
#include "shell/scene/loading_bar.h"
#include "shell/scene/scene_script.h"

namespace factory {

class finalscene : public shell::SceneScript<finalscene>, public shell::LoadingBar {
public:
    /// Calls of the celebration step so far; the call that raises it to 100 ends it.
    int count = 0;

    /// Bursts in one celebration, and the wait between two.
    static constexpr int kBursts = 99;
    static constexpr float kBurstInterval = 3;

    static void operations(eng::Operations<finalscene>& ops);
    static void fields(eng::Fields<finalscene>& f);

    void Start() override;
    /// Landscape, then the loading bar; its completion starts the drive.
    void Update() override;

    /// Completion of the truck's drive.
    void Stoptire();
    /// Brings Home, Replay and Rate in, one after another.
    void aajabtn();
    /// One celebration burst; schedules the next while the celebration runs.
    void startPartical();

    void HomeBtn();
    void ReplayBtn();
    /// Does nothing; the Rate button goes through the gate to openStorePage instead.
    void RateUs() {}
    /// The gate's pass: the game's page in the store, through the advertising manager.
    void openStorePage();

private:
    void loadingDone();
    bool m_rateShown = true;  ///< the star comes in: there is a store page to send a grown-up to
};

}  // namespace factory
