/*
 * Plays the closing scene as a chain of timed steps. Update steps the loading bar until it reports
 * its end, then loadingDone sends truck and camera off together. The truck's completion message
 * calls Stoptire, which silences the drive, brings the buttons in and starts the bursts. From
 * there startPartical keeps itself going through delayed calls, counted in `count`, while the
 * buttons wait for a tap.
 */
#include "factory/finalscene.h"

#include <string>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"
#include "shell/services/interstitial.h"

namespace factory {

using eng::Ease;
using eng::Tween;

void finalscene::operations(eng::Operations<finalscene>& ops) {
    ops.add("Stoptire", &finalscene::Stoptire)
        .add("startPartical", &finalscene::startPartical)
        .add("HomeBtn", &finalscene::HomeBtn)
        .add("ReplayBtn", &finalscene::ReplayBtn)
        .add("RateUs", &finalscene::RateUs)
        .add("openStorePage", &finalscene::openStorePage);
}

void finalscene::fields(eng::Fields<finalscene>& f) {
    shell::LoadingBar::addFields(f);
    f.add("count", &finalscene::count);
}

void finalscene::Start() {
    count = 0;
    resetLoadingBar();
    runLoadingBar();
    levelStartCue();
    shell::playSound(world(), "trucksound");
    // The star leads a grown-up to the store; where this device has none to show, it stays
    // waiting off the view.
    auto* ads = shell::interstitialsFor(world(), "");
    // Without a manager the star still comes in; it stays out only when a manager is there and
    // reports no store page.
    m_rateShown = !ads || ads->hasStorePage();
}

void finalscene::Update() {
    SceneScript::Update();
    if (stepLoadingBar(deltaTime())) loadingDone();
}

void finalscene::loadingDone() {
    // Without a manager the drive still goes: only the advertisement is left out.
    shell::showInterstitialFrom(world(), "finalscene loading done");
    // The truck arrives 0.5 + 6 = 6.5 s from here and the camera 1.5 + 5 = 6.5 s, so both stop
    // together; change one pair of times and the other has to follow.
    eng::moveTo(find("Truck"), Tween()
                                   .setX(9.4f)
                                   .setY(-0.13f)
                                   .local()
                                   .setDelay(0.5f)
                                   .setTime(6)
                                   .setEase(Ease::Linear)
                                   .onComplete("Stoptire", object()));
    eng::moveTo(find(eng::kCameraName),
                Tween().setX(9.41f).setY(0).local().setDelay(1.5f).setTime(5).setEase(Ease::Linear));
    Loading->setActive(false);
}

void finalscene::Stoptire() {
    shell::stopSound(world(), "trucksound");
    eng::pauseTweens(find("backtire"));
    eng::pauseTweens(find("fronttire"));
    aajabtn();
    startPartical();
}

void finalscene::aajabtn() {
    struct Entrance {
        const char* button;
        float y, delay;
        Ease ease;
    };
    static constexpr Entrance kEntrances[] = {
        {"Home", 1.04f, 1, Ease::EaseOutElastic},
        {"Replay", -0.56f, 2, Ease::EaseOutBounce},
        {"Rate", -2.01f, 3, Ease::EaseOutElastic},
    };
    // The button name is wrapped in a string_view to compare its text; two bare char pointers
    // would compare addresses.
    for (const Entrance& e : kEntrances)
        if (m_rateShown || std::string_view(e.button) != "Rate")
            eng::moveTo(find(e.button),
                        Tween().setX(13.32f).setY(e.y).local().setDelay(e.delay).setTime(1).setEase(e.ease));
}

// The first burst goes off at once and the 99th 98 x 3 = 294 s later. Call 100 returns before
// invoke, which ends the chain.
void finalscene::startPartical() {
    ++count;
    if (count > kBursts) return;
    shell::playParticles(world(), std::to_string(world().random().range(1, 4)));
    invoke("startPartical", kBurstInterval);
}

void finalscene::HomeBtn() { world().loadScene("mainmenu"); }

void finalscene::ReplayBtn() { world().loadScene("farming"); }

void finalscene::openStorePage() {
    // With no manager the pointer is null and the tap does nothing.
    if (auto* ads = shell::interstitialsFor(world(), "finalscene rate")) ads->openStorePage();
}

}  // namespace factory
