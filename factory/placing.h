#pragma once
// The washer "Box" and the dryer "Box1" of the washing scene: each takes over the olives
// (tag "Place") dropped on it, lines them up in its slots in the order they arrive, and after
// the third runs the next part of the batch: the washer washes them and opens the dryer, the
// dryer sends the batch on to its switch.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace factory {

class washing;

class Placing : public eng::Script<Placing> {
public:
    /// Olives of the current batch placed into this box, 0 to 3.
    int count = 0;

    static void operations(eng::Operations<Placing>& ops);
    static void fields(eng::Fields<Placing>& f);

    void Start() override;
    void OnTriggerEnter(eng::Object& other) override;
    /// Whatever is dropped here is answered: taken in, or left to spring back.
    bool takesDrop(const eng::Object&) const override { return object().name() == "Box" || object().name() == "Box1"; }

    /// Washer: 2 s after its third olive, the olives float up clean and wobble.
    void showwapis();
    /// Washer: 1.5 s later, the camera pans to the dryer and the olives can be dragged again.
    void add_drag();
    /// Dryer: 2 s after its third olive, the batch rides on to the switch.
    void moveForDry();
    /// Dryer: the batch stands at the switch.
    void OnAirBtn();

private:
    void intoWasher(eng::Object& olive);
    void intoDryer(eng::Object& olive);
    /// Takes the held olive over: its drag ends, so it gets no release step.
    void takeOver(eng::Object& olive, const char* burst);
    washing& scene() const;
};

}  // namespace factory
