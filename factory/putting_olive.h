#pragma once
// The hopper "Box" of the press in the oil-extraction scene: takes over the olives (tag "Put")
// dropped on it, lets each fall into the press, and with the third starts the press.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace factory {

class PuttingOlive : public eng::Script<PuttingOlive> {
public:
    /// Olives put into the hopper, 0 to 3.
    int count = 0;

    static void fields(eng::Fields<PuttingOlive>& f);

    void Start() override;
    void OnTriggerEnter(eng::Object& other) override;
    /// Whatever is dropped here is answered: taken in, or left to spring back.
    bool takesDrop(const eng::Object&) const override { return object().name() == "Box"; }

private:
    void startPress();
};

}  // namespace factory
