#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"

namespace shell {

/// Drifts its object steadily along its own axes by (speed.x * direction.x,
/// speed.y * direction.y) units a second; with the defaults, 3 units a second to the left.
class ScrollScript : public eng::Script<ScrollScript> {
public:
    /// Units per second on each axis; set in the scene data.
    eng::Vec2 speed{3, 0};
    /// Sign or weight of each axis; set in the scene data.
    eng::Vec2 direction{-1, 0};

    static void fields(eng::Fields<ScrollScript>& f);

    void Update() override;
};

}  // namespace shell
