#pragma once
// The trash can's mouth "basketf" in "separatleaves": each piece tagged "Trash" that touches it
// is taken out of the child's hand and drops into the can with a praise. After the third piece
// the can and the six objects of the batch take nothing more, and the first leaf panel slides in.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace factory {

class TrashCan : public eng::Script<TrashCan> {
public:
    /// Pieces of trash accepted so far, 0 to 3.
    int count = 0;

    static void operations(eng::Operations<TrashCan>& ops);
    static void fields(eng::Fields<TrashCan>& f);

    void Start() override { count = 0; }
    void OnTriggerEnter(eng::Object& other) override;
    /// Whatever is dropped here is answered: taken in, or left to spring back.
    bool takesDrop(const eng::Object&) const override { return object().name() == "basketf"; }
    /// A piece has dropped in; after the third, "Leavebg" slides in.
    void check();
};

}  // namespace factory
