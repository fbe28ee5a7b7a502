#include "frontend/ads/ad_install.h"

#include "frontend/ads/ad_sdk.h"
#include "frontend/ads/failing_ad_sdk.h"
#include "frontend/ads/silent_ad_sdk.h"
#include "frontend/ads/test_ad_sdk.h"

namespace frontend::ads {

namespace {
std::unique_ptr<AdSdk>& slot() {
    static std::unique_ptr<AdSdk> sdk;
    return sdk;
}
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

AdSdk& install(std::unique_ptr<AdSdk> sdk, eng::World& world) {
    sdk->attach(world);
    slot() = std::move(sdk);
    return *slot();
}

AdSdk* current() { return slot().get(); }

void uninstall() { slot().reset(); }

}  // namespace frontend::ads
