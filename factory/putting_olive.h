#pragma once
// The hopper "Box" of the press in the oil-extraction scene: takes over the olives (tag "Put")
// dropped on it, lets each fall into the press, and with the third starts the press.

#include "engine/core/behaviour.h"

namespace factory {

class PuttingOlive : public eng::Script<PuttingOlive> {
public:
    /// Olives put into the hopper, 0 to 3.
    int count = 0;

    static void fields(eng::Fields<PuttingOlive>& f);

    void Start() override;
    void OnTriggerEnter(eng::Object& other) override;

private:
    void startPress();
};

}  // namespace factory
