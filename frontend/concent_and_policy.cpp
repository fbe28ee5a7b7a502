#include "frontend/concent_and_policy.h"

#include "engine/core/preferences.h"
#include "engine/core/world.h"
#include "frontend/mob_ads_network.h"

namespace frontend {

void ConcentAndPolicy::operations(eng::Operations<ConcentAndPolicy>& ops) {
    ops.add("Accept", &ConcentAndPolicy::Accept)
        .add("Decline", &ConcentAndPolicy::Decline)
        .add("ShowPrivacy", &ConcentAndPolicy::ShowPrivacy)
        .add("PrivacyOkay", &ConcentAndPolicy::PrivacyOkay);
}

void ConcentAndPolicy::fields(eng::Fields<ConcentAndPolicy>& f) {
    f.add("consentPanel", &ConcentAndPolicy::consentPanel).add("privacyPanel", &ConcentAndPolicy::privacyPanel);
}

void ConcentAndPolicy::initializeAds() {
    if (MobAdsNetwork* manager = MobAdsNetwork::keptFor(world(), "ConcentAndPolicy")) manager->InitializeAds();
}

void ConcentAndPolicy::Start() {
    if (!world().prefs().has(eng::settings::consent)) {
        consentPanel->setActive(true);
        return;
    }
    initializeAds();
    consentPanel->setActive(false);
}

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
