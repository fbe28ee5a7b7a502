#pragma once
// Sits on the root object of a test advertisement: keeps it in front of the camera and gives
// its close button an operation to call.

#include "engine/core/behaviour.h"
#include "frontend/ads/ad_types.h"

namespace frontend::ads {

class TestAdOverlay : public eng::Script<TestAdOverlay> {
public:
    AdHandle handle = 0;
    eng::Vec2 offset;  ///< from the camera's centre, world units
    /// Sits against the window's top edge (a banner), whatever the screen's shape: `offset.y`
    /// is then from that edge, not from the centre.
    bool atWindowTop = false;

    static void operations(eng::Operations<TestAdOverlay>& ops);
    void Update() override { follow(); }
    void follow();
    void close();
};

}  // namespace frontend::ads
