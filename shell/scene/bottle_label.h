#pragma once
// The child's label on a bottle: a sprite child of the bottle's sprite that shows the label
// picture ("sun", "heart", "star" or "flower" of its collection) and follows its bottle, drawn
// just over it and shown exactly while the bottle shows (the capping scene's stamped bottles
// appear by their alpha; a lifted bottle rises in the drawing order).
//
// `shelfSlot` 0 shows the label of the journey under way, none until one is chosen; 1 to
// Journey::kShelfSize the label of that bottle on the title's shelf.

#include "engine/core/behaviour.h"

namespace shell {

class BottleLabel : public eng::Script<BottleLabel> {
public:
    int shelfSlot = 0;

    static void fields(eng::Fields<BottleLabel>& f);

    void Update() override;
};

}  // namespace shell
