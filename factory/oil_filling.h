#pragma once
// "fillingbottel": the child opens four valves in order, the machine's glass parts fill with
// oil, then a row of four bottles stops under the spout one at a time and the filling lever
// fills each in eight rising steps. The chain is driven by the valve and lever buttons, the
// bottle row's completion message and a few delayed calls; each control is enabled only by
// the step before it.

#include <string>

#include "shell/scene/loading_bar.h"
#include "shell/scene/scene_script.h"

namespace factory {

class oilFilling : public shell::SceneScript<oilFilling>, public shell::LoadingBar {
public:
    /// Bottles filled so far, 0 to 4: picks the bottle row's next stop and the oil pieces to grow.
    int count = 0;

    static void operations(eng::Operations<oilFilling>& ops);
    static void fields(eng::Fields<oilFilling>& f);

    void Start() override;
    /// Landscape, then the loading bar; its completion shows the interstitial.
    void Update() override;

    // --- Buttons ---
    /// From "valve1" to "valve4", with the valve's own number.
    void ValveBtnz(int n);
    /// From "Liver": fills the bottle under the spout.
    void LiverBtn();
    /// From "Next": loads the next scene of the chain.
    void nextBtn();

    // --- Completion messages and delayed calls ---
    /// The bottle row stopped under the spout: the conveyor stops and the lever is armed.
    void OilValve();
    void StopGear();
    void ShowLeftArrow();
    void showArrowAt5();
    void nextBottel();
    /// Starts the conveyor and sends the row to the stop for the next bottle.
    void AaJaBottel();
    void aajaNext();

    // --- Steps with arguments ---
    void MoveCamera(float x);
    void ScalingMaterial(const std::string& name1, float y, float tim, float dela);
    /// As ScalingMaterial, on the piece named `count` followed by `name1` ("2" + "b5").
    void ScalingBottelOil(const std::string& name1, float y, float tim, float dela);
    void MoveBottel(float x, float y, float tim, float dela);
    void downArrow(float pX, float pY);

private:
    void loadingDone();
};

}  // namespace factory
