#pragma once
// The truck's door "door" as the drop zone of the baskets: each basket tagged "truck" that
// touches it is taken out of the child's hand and lifted into the truck.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace orchard {

class truckLoad : public eng::Script<truckLoad> {
public:
    /// Baskets loaded so far, 0 to 3; the k-th entry takes "Basket" + k.
    int count = 0;

    static void operations(eng::Operations<truckLoad>& ops);
    static void fields(eng::Fields<truckLoad>& f);

    void Start() override { count = 0; }
    void OnTriggerEnter(eng::Object& other) override;
    /// Whatever is dropped here is answered: taken in, or left to spring back.
    bool takesDrop(const eng::Object&) const override { return object().name() == "door"; }
    /// The basket is aboard: bring in the next one, or after the third arm the door.
    void nextcall();
};

}  // namespace orchard
