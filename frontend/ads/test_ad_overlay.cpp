#include "frontend/ads/test_ad_overlay.h"

#include "engine/core/world.h"
#include "frontend/ads/ad_install.h"
#include "frontend/ads/test_ad_sdk.h"

namespace frontend::ads {

void TestAdOverlay::operations(eng::Operations<TestAdOverlay>& ops) { ops.add("close", &TestAdOverlay::close); }

void TestAdOverlay::follow() {
    eng::Vec2 off = offset;
    if (atWindowTop) {
        // The drawn area's top in world units above the camera's centre: the view's own top on
        // 16:9 and wider screens, above it on taller ones.
        const eng::Viewport& vp = world().viewport();
        float half = world().viewHalfHeight();
        if (vp.safeHeight > 0) half *= vp.height / vp.safeHeight;
        off.y += half;
    }
    eng::Vec3 at{off.x, off.y, 0};
    if (eng::Object* cam = world().mainCamera()) at = {cam->position().x + off.x, cam->position().y + off.y, 0};
    object().setPosition(at);
}

void TestAdOverlay::close() {
    // The SDK may have been replaced since this advertisement was shown; then just tidy up.
    if (auto* sdk = dynamic_cast<TestAdSdk*>(current(world()))) sdk->closeFullScreen(handle);
    else world().destroy(object());
}

}  // namespace frontend::ads
