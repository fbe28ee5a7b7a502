/*
 * Takes two batches of olives through washing and drying, using the same three objects for both.
 * The valve starts the first batch; after the ride in, the Placing scripts on the two boxes run
 * the middle part and return control at the dryer's switch. Onbtn and DryWater then dry the batch
 * and send it out. ShowStart either resets the line for the second batch or brings in Next,
 * depending on CheckProcess in the shared FactoryState.
 */
#include "factory/washing.h"

#include <string>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "factory/factory_state.h"
#include "factory/washing_drag.h"
#include "shell/scene/scene_objects.h"

namespace factory {

namespace washingLine {

std::string olive(int i) { return "olive" + std::to_string(i); }

// Gives the timing and the local space common to the moves on this line; the caller adds the
// target and the completion.
eng::Tween linearLocal(float delay, float time) {
    return eng::Tween().local().setDelay(delay).setTime(time).setEase(eng::Ease::Linear);
}

}  // namespace washingLine

using washingLine::linearLocal;

void washing::operations(eng::Operations<washing>& ops) {
    ops.add("StopGear", &washing::StopGear)
        .add("valvebtn", &washing::valvebtn)
        .add("aajaOlives", &washing::aajaOlives)
        .add("add_drag", &washing::add_drag)
        .add("Onbtn", &washing::Onbtn)
        .add("DryWater", &washing::DryWater)
        .add("ShowStart", &washing::ShowStart)
        .add("aajaNext", &washing::aajaNext)
        .add("nextBtn", &washing::nextBtn);
}

void washing::fields(eng::Fields<washing>& f) { f.add("count", &washing::count); }

void washing::Start() {
    levelStartCue();
    FactoryState& gm = world().service<FactoryState>();
    // False while the first batch is under way; ShowStart sets it to true before the second.
    gm.CheckProcess = false;
    gm.mudcount = 3;
    invoke("StopGear", 0.3f);
}

void washing::StopGear() { turnGears(world(), false); }

void washing::valvebtn() {
    turnGears(world(), true);
    shell::hideSprite(find("Arrow1"));
    eng::Object& valve = find("valve");
    buttonOf(valve).setEnabled(false);
    eng::rotateTo(valve, eng::Tween().setZ(-710).setTime(2).setEase(eng::Ease::Linear));
    shell::playSound(world(), "conveyersound");
    shell::playSound(world(), "showersound");
    shell::playParticles(world(), "water");
    // The water takes 3 s to grow, as long as the olives' ride of 1 + 2 s, after which add_drag
    // turns the shower off.
    eng::scaleTo(find("waterf"),
                 eng::Tween().setX(1).setY(1).setTime(3).setEase(eng::Ease::Linear).onComplete("", object()));
    aajaOlives();
}

void washing::aajaOlives() {
    // The number of the first olive that add_drag will make draggable, not a tally of olives.
    count = 1;
    eng::moveTo(find("Olives"), linearLocal(1, 2).setX(-5.06f).setY(0).onComplete("add_drag", object()));
    runBelts(world(), true);
    for (int i = 1; i <= world().service<FactoryState>().mudcount; ++i)
        shell::showSprite(find("dust" + std::to_string(i)));
}

void washing::add_drag() {
    shell::stopSound(world(), "showersound");
    shell::component<eng::ParticleEffect>(find("water"), "particles").stop();
    shell::stopSound(world(), "conveyersound");
    for (int i = count; i <= world().service<FactoryState>().mudcount; ++i) {
        eng::Object& olive = find(washingLine::olive(i));
        olive.addBehaviour<factory::washing_drag>();
        enableCollider(olive, true);
    }
    turnGears(world(), false);
    // Opened for each batch, because the washer closes itself once it is full.
    enableCollider(find("Box"), true);
    runBelts(world(), false);
}

void washing::Onbtn() {
    shell::hideSprite(find("Arrow"));
    eng::Object& on = find("Onbtn");
    // Stays disabled until Placing::OnAirBtn enables it for a batch standing at the switch, so one
    // drying cannot be started twice.
    buttonOf(on).setEnabled(false);
    shell::hideSprite(on);
    shell::showSprite(find("Offbtn"));
    shell::playParticles(world(), "Steam");
    shell::playSound(world(), "dryersound");
    shell::playParticles(world(), "3");
    praiseVoice();
    // The dryer runs for 3 s before DryWater ends its sound and steam.
    invoke("DryWater", 3);
}

void washing::DryWater() {
    shell::stopSound(world(), "dryersound");
    shell::component<eng::ParticleEffect>(find("Steam"), "particles").stop();
    // These drops were shown by Placing::showwapis when the olives came out of the wash.
    for (int i = 1; i <= world().service<FactoryState>().mudcount; ++i)
        shell::hideSprite(find("water" + std::to_string(i)));
    runBelts(world(), true);
    turnGears(world(), true);
    eng::moveTo(find("Olives"), linearLocal(1, 2).setX(5.72f).setY(0).onComplete("ShowStart", object()));
}

void washing::ShowStart() {
    runBelts(world(), false);
    turnGears(world(), false);
    FactoryState& gm = world().service<FactoryState>();
    // The second batch ends here. The first falls through and sets the flag, so the line is reset
    // only once.
    if (gm.CheckProcess) {
        aajaNext();
        return;
    }
    gm.CheckProcess = true;
    downArrow(1.37f, 0.34f);
    // Only the look of the switch is restored here; its button remains off until the second batch
    // reaches it.
    shell::showSprite(find("Onbtn"));
    shell::hideSprite(find("Offbtn"));
    // Always the three olives of the scene, whatever the batch size says.
    for (int k = 1; k <= 3; ++k)
        find(washingLine::olive(k)).setLocalPosition({4 - 1.5f * static_cast<float>(k - 1), -1.78f, 0});
    // The parent goes back to its starting side, while the olives inside it were set to x = 4, 2.5
    // and 1.
    find("Olives").setLocalPosition({-9.11f, 0, 0});
    // The camera returns from the dryer first, then aajaOlives starts the second ride directly,
    // without another turn of the valve.
    eng::moveTo(find(eng::kCameraName), linearLocal(0, 1).setX(0).setY(0).onComplete("aajaOlives", object()));
}

void washing::downArrow(float pX, float pY) { placeHintArrow(pX, pY, {.endShown = false}); }

void washing::aajaNext() { nextButtonEntrance(); }

void washing::nextBtn() { world().loadNextScene(); }

}  // namespace factory
