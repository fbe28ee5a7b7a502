#pragma once
// The oil-extraction scene "oilextraction": three olives ride in and go into the hopper of
// the press (PuttingOlive, factory/putting_olive.h); the press starts, and the child opens four
// valves in turn, each enabled by the step before: the oil runs into the tanks, the pressure
// builds, and the Next button slides in (to the next scene of the chain).

#include <string>

#include "engine/core/behaviour.h"
#include "shell/scene/scene_script.h"

namespace factory {

class Oilmaking : public shell::SceneScript<Oilmaking> {
public:
    static void operations(eng::Operations<Oilmaking>& ops);

    void Start() override;

    void aajaOlives();
    void add_drag();
    /// Valve n (1 to 4) was pressed; the button passes its ObjectNumber.
    void ValveBtnz(int n);
    void PlayTank2Ani();
    void PressureAni();
    void OnValve4();
    void aajaNext();
    void nextBtn();
    /// The hint arrow placement; the arrow shows at its new place.
    void downArrow(float pX, float pY);

private:
    void MoveCamera(float x);
    /// Scales the oil level `name1` to (1, y) in `tim` seconds after `dela` seconds.
    void ScalingMaterial(const std::string& name1, float y, float tim, float dela);
    void enableValve(int n);
};

}  // namespace factory
