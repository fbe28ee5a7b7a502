#include "frontend/consent_and_policy.h"

#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/mob_ads_network.h"

namespace frontend {

void ConsentAndPolicy::operations(eng::Operations<ConsentAndPolicy>& ops) {
    ops.add("Accept", &ConsentAndPolicy::Accept)
        .add("Decline", &ConsentAndPolicy::Decline)
        .add("ShowPrivacy", &ConsentAndPolicy::ShowPrivacy)
        .add("PrivacyOkay", &ConsentAndPolicy::PrivacyOkay)
        .add("AskGrownUp", &ConsentAndPolicy::AskGrownUp)
        .add("ShowConsent", &ConsentAndPolicy::ShowConsent);
}

void ConsentAndPolicy::fields(eng::Fields<ConsentAndPolicy>& f) {
    f.add("consentPanel", &ConsentAndPolicy::consentPanel)
        .add("privacyPanel", &ConsentAndPolicy::privacyPanel)
        .add("consentGate", &ConsentAndPolicy::consentGate);
}

namespace {
/// The gate is offered once a run: a child who closed it is not asked again at every Home.
struct AskedThisRun {
    bool asked = false;
};
}  // namespace

bool ConsentAndPolicy::answered(eng::World& world) { return world.prefs().has(eng::settings::consent); }

void ConsentAndPolicy::initializeAds() {
    if (MobAdsNetwork* manager = MobAdsNetwork::keptFor(world(), "ConcentAndPolicy")) manager->InitializeAds();
}

// Without an answer the panel waits for a grown-up. On a first run the privacy notice is
// still to be read, and its OK asks; on a later one the gate asks at once.
void ConsentAndPolicy::Start() {
    consentPanel->setActive(false);
    if (answered(world())) {
        initializeAds();
        return;
    }
    if (world().prefs().has(eng::settings::privacy) && !world().service<AskedThisRun>().asked) AskGrownUp();
}

void ConsentAndPolicy::AskGrownUp() {
    if (answered(world())) return;
    world().service<AskedThisRun>().asked = true;
    world().sendMessage(*consentGate, "Ask");
}

void ConsentAndPolicy::ShowConsent() { consentPanel->setActive(true); }

void ConsentAndPolicy::Accept() {
    world().prefs().set(eng::settings::consent, 1);
    consentPanel->setActive(false);
    initializeAds();
}

void ConsentAndPolicy::Decline() {
    world().prefs().set(eng::settings::consent, 0);
    consentPanel->setActive(false);
    initializeAds();
}

void ConsentAndPolicy::ShowPrivacy() { privacyPanel->setActive(true); }

void ConsentAndPolicy::PrivacyOkay() { privacyPanel->setActive(false); }

}  // namespace frontend
