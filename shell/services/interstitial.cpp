/*
 * Keeps one provider pointer per world in a service slot, which signing in overwrites and the
 * lookups read. The slot does not own the provider, so a provider must be signed out before it is
 * destroyed.
 */
#include "shell/services/interstitial.h"

#include <string>

#include "engine/core/world.h"

namespace shell {

namespace {
struct InterstitialsSlot {
    Interstitials* provider = nullptr;
};
}  // namespace

void signInInterstitials(eng::World& world, Interstitials* provider) {
    world.service<InterstitialsSlot>().provider = provider;
}

Interstitials* interstitialsFor(eng::World& world, std::string_view who) {
    Interstitials* provider = world.service<InterstitialsSlot>().provider;
    if (!provider && !who.empty())
        world.trace().error(std::string(who) + ": no advertising manager (MobAdsNetwork) in this run");
    return provider;
}

bool showInterstitialFrom(eng::World& world, std::string_view who) {
    Interstitials* provider = interstitialsFor(world, who);
    if (provider) provider->showInterstitial();
    // Reports that a provider was asked, not that an advertisement appeared.
    return provider != nullptr;
}

}  // namespace shell
