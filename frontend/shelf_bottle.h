#pragma once
// A bottle on the title's shelf (Keepsakes): a tap makes it sparkle ("ShelfSparkle") and says
// "You made this!" ("madethis"); the TapReaction beside it gives the little movement.

#include "engine/core/behaviour.h"

namespace frontend {

class ShelfBottle : public eng::Script<ShelfBottle> {
public:
    void OnMouseDown() override;
};

}  // namespace frontend
