/*
 * Drives the filling scene from the loading bar to the Next button. The four valves run through
 * ValveBtnz, where a case either arms the next valve directly or leaves that to a delayed call
 * timed to the oil's growth. Valve 4 starts a loop: AaJaBottel sends the row off, OilValve arms
 * the lever on arrival, LiverBtn fills the bottle and nextBottel goes round again. `count` ties
 * the loop together, choosing the stop, the oil pieces and the moment to leave.
 */
#include "factory/oil_filling.h"

#include <array>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "shell/scene/scene_objects.h"
#include "shell/services/interstitial.h"

namespace factory {

namespace {

using shell::component;

eng::SpriteAnimator& animatorOf(eng::Object& obj) { return component<eng::SpriteAnimator>(obj, "sprite animator"); }

/// Where the bottle row stops for the bottle `count` + 1, and how long the ride takes.
struct BottleStop {
    float x, time;
};
// Indexed by the bottles already filled: with `count` 2 the row rides to x 12.94 in 1.5 s, which
// puts the third bottle under the spout. The first ride is the run-in and takes twice as long.
constexpr std::array<BottleStop, 4> kStops{{{7.95f, 3}, {10.49f, 1.5f}, {12.94f, 1.5f}, {15.45f, 1.5f}}};

constexpr int kOilPieces = 8;
constexpr int kBottles = 4;

}  // namespace

void oilFilling::operations(eng::Operations<oilFilling>& ops) {
    ops.add("ValveBtnz", &oilFilling::ValveBtnz)
        .add("LiverBtn", &oilFilling::LiverBtn)
        .add("nextBtn", &oilFilling::nextBtn)
        .add("OilValve", &oilFilling::OilValve)
        .add("StopGear", &oilFilling::StopGear)
        .add("ShowLeftArrow", &oilFilling::ShowLeftArrow)
        .add("showArrowAt5", &oilFilling::showArrowAt5)
        .add("nextBottel", &oilFilling::nextBottel)
        .add("AaJaBottel", &oilFilling::AaJaBottel)
        .add("aajaNext", &oilFilling::aajaNext);
}

void oilFilling::fields(eng::Fields<oilFilling>& f) {
    f.add("count", &oilFilling::count);
    shell::LoadingBar::addFields(f);
}

void oilFilling::Start() {
    resetLoadingBar();
    runLoadingBar();
    levelStartCue();
    count = 0;
}

void oilFilling::Update() {
    SceneScript::Update();
    if (stepLoadingBar(deltaTime())) loadingDone();
}

void oilFilling::loadingDone() {
    // A scene started on its own (the --scene option) has no advertising manager; the bar
    // must still give the scene back to the child, and this scene says nothing about it.
    shell::showInterstitialFrom(world(), "");
    // The gears then stand still until AaJaBottel resumes them.
    invoke("StopGear", 0.3f);
    Loading->setActive(false);
}

void oilFilling::StopGear() { turnGears(world(), false); }

void oilFilling::ValveBtnz(int n) {
    shell::playSound(world(), "valvesound");
    shell::hideSprite(find("Arrow"));
    eng::Object& valve = find("valve" + std::to_string(n));
    eng::rotateTo(valve, eng::Tween().setZ(-710).setTime(2).setEase(eng::Ease::Linear));
    // Disabled straight away, so a second tap can't run the same step again while the oil is still
    // rising.
    buttonOf(valve).setEnabled(false);
    praiseVoice();

    switch (n) {
    case 1:
        // "smallmat" grows from 1 to 1.5 s and "material1" from 2 to 4 s, so the delayed call at 4
        // s arms valve 2 just as the oil is up. A change to these times has to move the invoke
        // too.
        ScalingMaterial("smallmat", 1, 0.5f, 1);
        ScalingMaterial("material1", 1, 2, 2);
        invoke("ShowLeftArrow", 4);
        break;
    case 2:
        shell::hideSprite(find("Arrow1"));
        // Nothing grows in this step, so valve 3 is armed at once. The arrow was hidden above,
        // before the switch; placing it has to come after that.
        downArrow(3.05f, 0.3f);
        buttonOf(find("valve3")).setEnabled(true);
        break;
    case 3: {
        MoveCamera(9.55f);
        eng::Object& layer = find("layer");
        shell::showSprite(layer);
        animatorOf(layer).play();
        // The growth ends at 2 + 2 = 4 s, when showArrowAt5 stops the flowing "layer" and arms
        // valve 4.
        ScalingMaterial("material2", 1, 2, 2);
        invoke("showArrowAt5", 4);
        break;
    }
    case 4:
        AaJaBottel();
        break;
    default:
        break;
    }
}

void oilFilling::ShowLeftArrow() {
    shell::playParticles(world(), "1");
    shell::showSprite(find("Arrow1"));
    buttonOf(find("valve2")).setEnabled(true);
}

void oilFilling::showArrowAt5() {
    buttonOf(find("valve4")).setEnabled(true);
    eng::Object& layer = find("layer");
    shell::hideSprite(layer);
    animatorOf(layer).stop();
    downArrow(5.0f, 1.68f);
}

void oilFilling::downArrow(float pX, float pY) { placeHintArrow(pX, pY); }

void oilFilling::AaJaBottel() {
    shell::playSound(world(), "conveyersound");
    shell::playParticles(world(), "3");
    turnGears(world(), true);
    runBelts(world(), true);
    // Keeps the index inside kStops, which has one entry per bottle.
    if (count >= 0 && count < kBottles) {
        const BottleStop& stop = kStops[static_cast<std::size_t>(count)];
        MoveBottel(stop.x, -1.63f, stop.time, 0.5f);
    }
}

void oilFilling::MoveBottel(float x, float y, float tim, float dela) {
    rideBottles(object(), x, y, tim, dela, "OilValve");
}

// "Liver" and "Liver1" are two pictures of which one shows at a time; LiverBtn swaps them back
// when the lever is pulled.
void oilFilling::OilValve() {
    stopConveyor(world());
    eng::Object& lever = find("Liver");
    buttonOf(lever).setEnabled(true);
    shell::showSprite(lever);
    shell::hideSprite(find("Liver1"));
    downArrow(8.0f, 1.84f);
}

void oilFilling::LiverBtn() {
    eng::Object& lever = find("Liver");
    shell::hideSprite(lever);
    shell::showSprite(find("Liver1"));
    shell::playSound(world(), "fillingsound");
    // Counted before the pieces are named, because ScalingBottelOil puts `count` in front: the
    // first pull grows "1b1" to "1b8". From here on `count` also points at the next stop.
    ++count;
    buttonOf(lever).setEnabled(false);
    shell::hideSprite(find("Arrow"));
    eng::Object& stream = find("oillayer");
    shell::showSprite(stream);
    animatorOf(stream).play();
    // The pieces rise one after another from the bottom: piece k starts at 0.5 k s.
    for (int k = 1; k <= kOilPieces; ++k)
        ScalingBottelOil(shell::numbered("b", k), 1, 0.5f, 0.5f * static_cast<float>(k));
    // The eighth piece starts at 4 s and is full at 4.5 s, so the row moves on half a second after
    // the bottle is filled. More pieces or slower ones need a longer wait here.
    invoke("nextBottel", 5);
}

void oilFilling::nextBottel() {
    shell::stopSound(world(), "fillingsound");
    eng::Object& stream = find("oillayer");
    shell::hideSprite(stream);
    animatorOf(stream).stop();
    // After the first three pulls `count` is 1 to 3 and the row rides on; the fourth makes it 4
    // and brings in Next.
    if (count < kBottles) AaJaBottel();
    else aajaNext();
}

void oilFilling::aajaNext() { nextButtonEntrance(); }

void oilFilling::nextBtn() { world().loadNextScene(); }

void oilFilling::MoveCamera(float x) {
    eng::moveTo(find(eng::kCameraName),
                eng::Tween().setX(x).setY(0).local().setDelay(0.5f).setTime(2).setEase(eng::Ease::Linear));
}

void oilFilling::ScalingMaterial(const std::string& name1, float y, float tim, float dela) {
    eng::scaleTo(find(name1), eng::Tween().setX(1).setY(y).setDelay(dela).setTime(tim).setEase(eng::Ease::Linear));
}

void oilFilling::ScalingBottelOil(const std::string& name1, float y, float tim, float dela) {
    ScalingMaterial(std::to_string(count) + name1, y, tim, dela);
}

}  // namespace factory
