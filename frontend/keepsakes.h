#pragma once
// What the child's journeys left on the title screen: one olive tree on the hill for every
// journey finished (up to Journey::kTreesShown, then they grow bigger) and, on the shelf,
// the child's own bottles with the labels it chose (Journey::kShelfSize at most). At every
// start of the title it traces `shelf N`, N the bottles on the shelf.
//
// The behaviour sits on "Keepsakes", whose children are the trees "ChildTree1" to
// "ChildTree5" (hidden by alpha until grown), the shelves "ShelfLeft" and "ShelfRight" (shown
// once the first holds four) and the bottles "ShelfBottle1" to "ShelfBottle8" (inactive until
// made). It follows the store every frame, so "Start afresh" in the parents'
// corner clears them at once. While the banner is up it tells the title's journey strip, which
// gives way to it.

#include "engine/core/behaviour.h"

namespace frontend {

class Keepsakes : public eng::Script<Keepsakes> {
public:
    void Start() override;
    void Update() override;

private:
    void show();
    eng::Object& child(const std::string& name);
};

}  // namespace frontend
