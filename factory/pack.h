#pragma once
// "Pack", on the box's trigger "Boxf" of the packing scene: takes over the bottle whose turn it
// is when the child drops it on the box, lowers it in, swaps it for the slot sprite "b" + the
// number of entries so far, praises and asks "Packing" for the next bottle. After the sixth
// entry the trigger switches itself off.
//
// Every object that enters counts, bottle or not; only objects tagged "pack" are taken in. On
// an object named other than "Boxf" the behaviour only counts and logs.

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace factory {

class Pack : public eng::Script<Pack> {
public:
    /// Objects that have entered this trigger so far.
    int bcount = 0;
    /// Name of the bottle most recently taken in.
    std::string name1;

    static void operations(eng::Operations<Pack>& ops);
    static void fields(eng::Fields<Pack>& f);

    void Start() override { bcount = 0; }
    void OnTriggerEnter(eng::Object& other) override;
    /// Whatever is dropped here is answered: taken in, or left to spring back.
    bool takesDrop(const eng::Object&) const override { return object().name() == "Boxf"; }
    /// Completion of the taken bottle's descent into the box.
    void showBottel();

private:
    void takeIn(eng::Object& bottle);
};

}  // namespace factory
