#include "frontend/ads/ad_install.h"

#include "engine/core/world.h"
#include "frontend/ads/ad_sdk.h"
#include "frontend/ads/failing_ad_sdk.h"
#include "frontend/ads/silent_ad_sdk.h"
#include "frontend/ads/test_ad_sdk.h"

namespace frontend::ads {

namespace {
struct InstalledSdk {
    std::unique_ptr<AdSdk> sdk;
};
}  // namespace

bool install(std::string_view mode, eng::World& world) {
    std::unique_ptr<AdSdk> sdk;
    if (mode == "test") sdk = std::make_unique<TestAdSdk>();
    else if (mode == "off") sdk = std::make_unique<SilentAdSdk>();
    else if (mode == "fail") sdk = std::make_unique<FailingAdSdk>();
    else return false;
    install(std::move(sdk), world);
    return true;
}

// `sdk` must not be null, as it is used at once. Assigning to the slot destroys the SDK that was
// there, so pointers taken earlier from `current` dangle.
AdSdk& install(std::unique_ptr<AdSdk> sdk, eng::World& world) {
    sdk->attach(world);
    std::unique_ptr<AdSdk>& slot = world.service<InstalledSdk>().sdk;
    slot = std::move(sdk);
    return *slot;
}

AdSdk* current(eng::World& world) { return world.service<InstalledSdk>().sdk.get(); }

void uninstall(eng::World& world) { world.service<InstalledSdk>().sdk.reset(); }

}  // namespace frontend::ads
