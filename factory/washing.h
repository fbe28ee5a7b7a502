#pragma once
// The washing scene "washing": the child opens the water valve, a batch of three dusty olives
// rides in under the shower, goes into the washer (dust off, drops on), then into the dryer,
// rides to the dryer switch and is dried in steam. The first batch is put back and a second
// one follows, without the shower; after it the Next button slides in (to the next scene of the chain).
//
// The washer "Box" and the dryer "Box1" each carry a Placing (factory/placing.h), which takes
// the olives over and runs the middle of each batch; the scene script runs the rest.

#include "engine/core/behaviour.h"
#include "shell/scene/scene_script.h"

#include <string>

namespace eng {
struct Tween;
}

namespace factory {

class washing : public shell::SceneScript<washing> {
public:
    /// First olive number that gets a drag behaviour when a batch has ridden in; set to 1
    /// each time a batch starts to ride in.
    int count = 1;

    static void operations(eng::Operations<washing>& ops);
    static void fields(eng::Fields<washing>& f);

    void Start() override;

    void StopGear();
    void valvebtn();
    void aajaOlives();
    void add_drag();
    void Onbtn();
    void DryWater();
    void ShowStart();
    void aajaNext();
    void nextBtn();
    /// The hint arrow placement, ending with the arrow hidden: it shows while an olive is held.
    void downArrow(float pX, float pY);
};

/// What the scene script and the two Placing instances share beyond the conveyor
/// (factory/conveyor.h): the olives' names and the way the batch and the camera move.
namespace washingLine {
/// "olive" followed by i.
std::string olive(int i);
/// A linear move in local units, `time` s long after `delay` s; the caller adds the target.
eng::Tween linearLocal(float delay, float time);
}  // namespace washingLine

}  // namespace factory
