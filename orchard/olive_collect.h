#pragma once
// On the basket's opening "basketf". An olive (tag "Oli") dropped into it is taken out of the
// child's hand and lined up along the basket's rim; once the sixteenth has settled the basket
// leaves with them and the Next button comes in.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace orchard {

class OliveCollect : public eng::Script<OliveCollect> {
public:
    /// Olives collected so far; picks each olive's place in the row. 0 when the scene starts.
    int count = 0;

    static void operations(eng::Operations<OliveCollect>& ops);
    static void fields(eng::Fields<OliveCollect>& f);

    void Start() override;
    void OnTriggerEnter(eng::Object& other) override;
    /// Whatever is dropped here is answered: taken in, or left to spring back.
    bool takesDrop(const eng::Object&) const override { return object().name() == "basketf"; }

    void check();
    void aajaNext();

    /// Olives the harvest needs.
    static constexpr int kHarvest = 16;
};

}  // namespace orchard
