#pragma once
// On the watering zone "Box" under the watering can. When the zone touches a seed (tag
// "Growth") the can snaps above that spot, tilts and showers while the tree grows; then it
// comes back to be dragged again. After the third tree the can leaves, the trees sway and take
// their final pictures, the olives grow on them and become draggable, and the basket comes in.
// OrchardState::mudcount counts the trees watered; tree1 to tree3 say which.

#include "engine/core/behaviour.h"
#include "engine/core/object.h"

namespace orchard {

class TreeGrow : public eng::Script<TreeGrow> {
public:
    static void operations(eng::Operations<TreeGrow>& ops);

    /// One watering, for a seed entering the zone.
    void OnTriggerEnter(eng::Object& other) override;
    /// A tap on a seed not yet watered sends the lifted can there.
    bool takesDrop(const eng::Object& other) const override {
        return object().name() == "Box" && other.tag() == "Growth";
    }

    void startPartical();
    void aajacan();
    void add_drag();
    void Animationz();
    void changeSprite();
    void showolives();
    void aajabasket();
};

}  // namespace orchard
