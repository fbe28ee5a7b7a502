#include "frontend/ads/test_ad_overlay.h"

#include "engine/core/world.h"
#include "frontend/ads/ad_install.h"
#include "frontend/ads/test_ad_sdk.h"

namespace frontend::ads {

void TestAdOverlay::operations(eng::Operations<TestAdOverlay>& ops) { ops.add("close", &TestAdOverlay::close); }

void TestAdOverlay::follow() {
    eng::Vec3 at{offset.x, offset.y, 0};
    if (eng::Object* cam = world().mainCamera()) at = {cam->position().x + offset.x, cam->position().y + offset.y, 0};
    object().setPosition(at);
}

void TestAdOverlay::close() {
    // The SDK may have been replaced since this advertisement was shown; then just tidy up.
    if (auto* sdk = dynamic_cast<TestAdSdk*>(current(world()))) sdk->closeFullScreen(handle);
    else world().destroy(object());
}

}  // namespace frontend::ads
