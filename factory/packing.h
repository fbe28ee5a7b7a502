#pragma once
// "packing", the scene script of the packing scene: the truck backs up to the dock, the belt
// brings six bottles one at a time, the child drops each into the box (the box's trigger,
// Pack, takes it over), presses the full box to close it, watches it slide into the truck,
// presses the truck's door shut and sends the truck off; Next loads the next scene of the chain.
//
// Start state the scene data gives: "door" hidden, the buttons of "Box" and "door" disabled,
// "boxClose" and "b1" to "b6" hidden, "Arrow" at the box, the wheels spinning with Rootate,
// the bottles' colliders disabled and "Next" below the view. Put the "Packing" object after
// "Gear" in the data, so that the gears' own tweens exist when the scene start pauses them.

#include <string_view>

#include "engine/core/operations.h"
#include "shell/scene/scene_script.h"

namespace factory {

class packing : public shell::SceneScript<packing> {
public:
    /// Conveyor advances so far, 0 to 7: advance k (1 to 6) brings bottle k to the pick-up
    /// point, the seventh only stops the belt.
    int count = 0;
    /// The open box; deactivated when the box closes.
    eng::ObjectRef diba;

    static void operations(eng::Operations<packing>& ops);
    static void fields(eng::Fields<packing>& f);

    void Start() override;

    // --- The scene's steps, in the order it plays them ---
    /// Completion of the truck's arrival.
    void Stoptire();
    /// Advances the conveyor by one bottle; called by Pack once a bottle has settled.
    void beltcalling();
    /// Completion of each conveyor advance.
    void StopGear();
    /// Button of "Box": the full box closes.
    void boxbtn();
    /// Delayed call, 1 s after the box closed: the closed box slides into the truck.
    void movediba();
    /// Completion of the closed box's slide: the door may be shut.
    void doorbtnon();
    /// Button of "door".
    void closeTruckDoor();
    /// Completion of the truck's departure.
    void aajaNext();
    /// Button of "Next": loads the next scene of the chain.
    void nextBtn();

    void BeltWork(float x, float y, float tim, float dela);
    /// The hint arrow placement; this scene's copy leaves a left-arrow effect alone.
    void downArrow(float pX, float pY);
};

}  // namespace factory
