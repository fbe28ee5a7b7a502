#include "frontend/mainmenu.h"

#include "engine/core/button.h"
#include "engine/core/platform.h"
#include "engine/core/preferences.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "frontend/consent_and_policy.h"
#include "frontend/exit_dialog.h"
#include "frontend/mob_ads_network.h"
#include "frontend/title_state.h"

namespace frontend {

void mainmenu::operations(eng::Operations<mainmenu>& ops) {
    ops.add("Stopani", &mainmenu::Stopani)
        .add("PlayBtn", &mainmenu::PlayBtn)
        .add("privacyBtn", &mainmenu::privacyBtn)
        .add("okBtn", &mainmenu::okBtn)
        .add("PrivacyOk", &mainmenu::PrivacyOk);
}

void mainmenu::fields(eng::Fields<mainmenu>& f) {
    shell::LoadingBar::addFields(f);
    f.add("start_Privacy", &mainmenu::start_Privacy).add("privacyBtnCheck", &mainmenu::privacyBtnCheck);
}

MobAdsNetwork* mainmenu::ads(const char* step) {
    return MobAdsNetwork::keptFor(world(), std::string("mainmenu ") + step);
}

bool mainmenu::buttonEnabled(const char* name) {
    auto* b = find(name).behaviour<eng::Button>();
    return !b || b->enabled();
}

void mainmenu::enableButton(const char* name, bool on) {
    if (auto* b = find(name).behaviour<eng::Button>()) b->setEnabled(on);
}

void mainmenu::Start() {
    resetLoadingBar();
    world().platform().setMultiTouch(false);
    eng::moveTo(find("Title"), eng::Tween()
                                   .setX(-1.21f)
                                   .setY(0.86f)
                                   .local(false)
                                   .setDelay(0.1f)
                                   .setTime(1)
                                   .setEase(eng::Ease::EaseOutElastic)
                                   .onComplete("Stopani", object()));
    eng::Preferences& prefs = world().prefs();
    if (!prefs.has(eng::settings::privacy)) start_Privacy->setActive(true);
    if (!world().platform().networkReachable()) return;
    if (!prefs.has(eng::settings::privacy)) {
        log("Not initialize");
        return;
    }
    if (!ConsentAndPolicy::answered(world())) return;  // nothing starts before a grown-up's answer
    MobAdsNetwork* manager = ads("start");
    if (!manager) return;
    if (world().service<TitleState>().Ads_Intialize) {
        manager->InitializeAds();
        world().service<TitleState>().Ads_Intialize = false;
        prefs.set(eng::settings::privacy, 1);
        log("initialize");
    }
    manager->showBanner();
}

void mainmenu::Update() {
    SceneScript::Update();
    if (!stepLoadingBar(deltaTime())) return;
    world().loadNextScene();
    if (MobAdsNetwork* manager = ads("loading done")) {
        manager->HideBanner();
        manager->ShowInterstitial();
    }
}

void mainmenu::Stopani() {
    eng::moveTo(find("Play"), eng::Tween().setX(0.22f).setY(-1.47f).local(false).setDelay(0.3f).setTime(1.5f).setEase(
                                  eng::Ease::EaseOutElastic));
}

void mainmenu::PlayBtn() {
    // The notice must be answered before Play or the policy button does anything.
    if (start_Privacy->activeSelf()) return;
    runLoadingBar();
    // Keeps a second press from running the bar again.
    enableButton("Play", false);
}

void mainmenu::privacyBtn() {
    if (start_Privacy->activeSelf()) return;
    // Saved only while the panel is closed. A repeated call would otherwise save {false, false},
    // the states set just below, and okBtn would leave both buttons off.
    if (!privacyBtnCheck->activeSelf()) m_enabledBeforePolicy = {buttonEnabled("privacybtn"), buttonEnabled("Play")};
    privacyBtnCheck->setActive(true);
    enableButton("privacybtn", false);
    enableButton("Play", false);
    ExitDialog::exitcheck(world()) = false;
}

// The buttons come back as they were: Play stays off once the loading bar runs.
void mainmenu::okBtn() {
    privacyBtnCheck->setActive(false);
    enableButton("privacybtn", m_enabledBeforePolicy.first);
    enableButton("Play", m_enabledBeforePolicy.second);
    // Back to the default, so that stale states are not reused by a later okBtn.
    m_enabledBeforePolicy = {true, true};
    ExitDialog::exitcheck(world()) = true;
}

// Reading the notice is not consent to personalised advertising: that is a grown-up's answer
// on the consent panel, which the "For grown-ups" step opens through its gate. Until then
// nothing of the advertising starts. With an answer already stored (given in the parents'
// corner), accepting the notice starts the advertising whatever the network says; the
// manager copes with loads that fail.
void mainmenu::PrivacyOk() {
    world().prefs().set(eng::settings::privacy, 1);
    start_Privacy->setActive(false);
    if (!ConsentAndPolicy::answered(world())) {
        world().sendMessage(find("Consent"), "AskGrownUp");
        return;
    }
    if (world().service<TitleState>().Ads_Intialize) {
        if (MobAdsNetwork* manager = ads("PrivacyOk")) {
            manager->InitializeAds();
            log("initialize");
            world().service<TitleState>().Ads_Intialize = false;
            manager->showBanner();
        }
    }
}

}  // namespace frontend
