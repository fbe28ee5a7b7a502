/*
 * Keeps one slot per World with the signed-in provider, through which scene steps reach the
 * advertising; a lookup that finds none reports to the trace and returns nullptr.
 */
#include "shell/services/interstitial.h"

#include <string>

#include "engine/core/world.h"

namespace shell {

namespace {
struct InterstitialsSlot {
    // Not owned: a provider has to be signed out before it is destroyed, or later lookups would
    // return a dangling pointer.
    Interstitials* provider = nullptr;
    bool pastTitle = false;
};
}  // namespace

void signInInterstitials(eng::World& world, Interstitials* provider) {
    world.service<InterstitialsSlot>().provider = provider;
}

void startedPastTitle(eng::World& world) { world.service<InterstitialsSlot>().pastTitle = true; }

void reportNoManager(eng::World& world, std::string_view who) {
    if (who.empty()) return;
    std::string line = std::string(who) + ": no advertising manager (MobAdsNetwork) in this run";
    if (world.service<InterstitialsSlot>().pastTitle) world.trace().write("log", line);
    else world.trace().error(line);
}

Interstitials* interstitialsFor(eng::World& world, std::string_view who) {
    Interstitials* provider = world.service<InterstitialsSlot>().provider;
    if (!provider) reportNoManager(world, who);
    return provider;
}

bool showInterstitialFrom(eng::World& world, std::string_view who) {
    Interstitials* provider = interstitialsFor(world, who);
    if (provider) provider->showInterstitial();
    // True means a provider was asked, even when it had no advertisement loaded to show.
    return provider != nullptr;
}

}  // namespace shell
