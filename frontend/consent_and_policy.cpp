#include "frontend/consent_and_policy.h"

#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/mob_ads_network.h"

namespace frontend {

void ConsentAndPolicy::operations(eng::Operations<ConsentAndPolicy>& ops) {
    ops.add("Accept", &ConsentAndPolicy::Accept)
        .add("Decline", &ConsentAndPolicy::Decline)
        .add("ShowPrivacy", &ConsentAndPolicy::ShowPrivacy)
        .add("PrivacyOkay", &ConsentAndPolicy::PrivacyOkay);
}

void ConsentAndPolicy::fields(eng::Fields<ConsentAndPolicy>& f) {
    f.add("consentPanel", &ConsentAndPolicy::consentPanel).add("privacyPanel", &ConsentAndPolicy::privacyPanel);
}

void ConsentAndPolicy::initializeAds() {
    if (MobAdsNetwork* manager = MobAdsNetwork::keptFor(world(), "ConcentAndPolicy")) manager->InitializeAds();
}

void ConsentAndPolicy::Start() {
    if (!world().prefs().has(eng::settings::consent)) {
        consentPanel->setActive(true);
        return;
    }
    initializeAds();
    consentPanel->setActive(false);
}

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
