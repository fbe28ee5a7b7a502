#include "frontend/concent_and_policy.h"

#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/mob_ads_network.h"

namespace frontend {

void ConcentAndPolicy::operations(eng::Operations<ConcentAndPolicy>& ops) {
    ops.add("Accept", &ConcentAndPolicy::Accept)
        .add("Decline", &ConcentAndPolicy::Decline)
        .add("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .add("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay)
        .add("AskGrownUp", &ConcentAndPolicy::AskGrownUp)
        .add("ShowConsent", &ConcentAndPolicy::ShowConsent);
}

void ConcentAndPolicy::fields(eng::Fields<ConcentAndPolicy>& f) {
    f.add("consentPanel", &ConcentAndPolicy::consentPanel)
        .add("privacyPanel", &ConcentAndPolicy::privacyPanel)
        .add("consentGate", &ConcentAndPolicy::consentGate);
}

namespace {
/// The gate is offered once a run: a child who closed it is not asked again at every Home.
struct AskedThisRun {
    bool asked = false;
};
}  // namespace

bool ConcentAndPolicy::answered(eng::World& world) { return world.prefs().has(eng::settings::consent); }

void ConcentAndPolicy::initializeAds() {
    // If no manager is returned, advertising is simply not started.
    if (MobAdsNetwork* manager = MobAdsNetwork::keptFor(world(), "ConcentAndPolicy")) manager->InitializeAds();
}

// Without an answer the panel waits for a grown-up. On a first run the privacy notice is
// still to be read, and its OK asks; on a later one the gate asks at once.
void ConcentAndPolicy::Start() {
    consentPanel->setActive(false);
    if (answered(world())) {
        initializeAds();
        return;
    }
    if (world().prefs().has(eng::settings::privacy) && !world().service<AskedThisRun>().asked) AskGrownUp();
}

void ConcentAndPolicy::AskGrownUp() {
    if (answered(world())) return;
    world().service<AskedThisRun>().asked = true;
    world().sendMessage(*consentGate, "Ask");
}

void ConcentAndPolicy::ShowConsent() { consentPanel->setActive(true); }

void ConcentAndPolicy::Accept() {
    world().prefs().set(eng::settings::consent, 1);
    consentPanel->setActive(false);
    initializeAds();
}

void ConcentAndPolicy::Decline() {
    world().prefs().set(eng::settings::consent, 0);
    consentPanel->setActive(false);
    initializeAds();
}

void ConcentAndPolicy::ShowPrivacy() { privacyPanel->setActive(true); }

void ConcentAndPolicy::PrivacyOkay() { privacyPanel->setActive(false); }

}  // namespace frontend
