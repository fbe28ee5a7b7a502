/*
 * Drives the oil-extraction scene: the olives ride in, are made draggable, and then four valves
 * are worked in turn. Start sets the batch size in the shared FactoryState, which add_drag reads
 * when the ride ends. After that ValveBtnz is the hub, and its cases tween the materials and hand
 * over to delayed calls that arm the following valve, until aajaNext brings in the Next button.
 */
#include "factory/oilmaking.h"

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "factory/factory_state.h"
#include "factory/washing_drag.h"
#include "shell/scene/scene_objects.h"

namespace factory {

namespace {

// Takes the delay first and the time second, the reverse of ScalingMaterial's last two parameters.
eng::Tween linear(float delay, float time) {
    return eng::Tween().setDelay(delay).setTime(time).setEase(eng::Ease::Linear);
}

}  // namespace

void Oilmaking::operations(eng::Operations<Oilmaking>& ops) {
    ops.add("aajaOlives", &Oilmaking::aajaOlives)
        .add("add_drag", &Oilmaking::add_drag)
        .add("ValveBtnz", &Oilmaking::ValveBtnz)
        .add("PlayTank2Ani", &Oilmaking::PlayTank2Ani)
        .add("PressureAni", &Oilmaking::PressureAni)
        .add("OnValve4", &Oilmaking::OnValve4)
        .add("aajaNext", &Oilmaking::aajaNext)
        .add("nextBtn", &Oilmaking::nextBtn);
}

void Oilmaking::Start() {
    levelStartCue();
    shell::playSound(world(), "conveyersound");
    // Has to be set before the olives arrive, 1 + 2 = 3 s later, since add_drag loops up to this
    // number: 3 means "olive1" to "olive3".
    world().service<FactoryState>().mudcount = 3;
    aajaOlives();
}

void Oilmaking::aajaOlives() {
    eng::moveTo(find("Olives"), linear(1, 2).local().setX(-5.06f).setY(0).onComplete("add_drag", object()));
    runBelt(world(), "beltani", true);
}

// Dragging and colliders are added only here, at the end of the ride, so a drag can't compete with
// the tween that moves "Olives".
void Oilmaking::add_drag() {
    shell::stopSound(world(), "conveyersound");
    for (int i = 1; i <= world().service<FactoryState>().mudcount; ++i) {
        eng::Object& olive = find("olive" + std::to_string(i));
        olive.addBehaviour<factory::washing_drag>();
        enableCollider(olive, true);
    }
    // The gears stay still from here to the end of the scene.
    turnGears(world(), false);
    runBelt(world(), "beltani", false);
}

void Oilmaking::enableValve(int n) { buttonOf(find("valve" + std::to_string(n))).setEnabled(true); }

void Oilmaking::ValveBtnz(int n) {
    shell::playSound(world(), "valvesound");
    shell::hideSprite(find("Arrow"));
    eng::Object& valve = find("valve" + std::to_string(n));
    eng::rotateTo(valve, linear(0, 2).setZ(-710));
    // A turned valve stays off, so its step can't be started twice.
    buttonOf(valve).setEnabled(false);

    switch (n) {
    case 1: {
        shell::playParticles(world(), "2");
        shell::playSound(world(), "amazing");
        MoveCamera(12.8f);
        downArrow(8.11f, 0.84f);
        // Upside down from here on: the later controls sit above the arrow.
        find("Arrow").setLocalScale({1, -1, 1});
        // Valve 2 is armed at once, while the camera and the needles are still moving; valves 3
        // and 4 are armed by delayed calls.
        enableValve(2);
        eng::rotateTo(find("ndl2"), linear(0, 4).setZ(-180));
        eng::rotateTo(find("ndl3"), linear(0, 4).setZ(-180));
        break;
    }
    case 2:
        invoke("PlayTank2Ani", 2);
        // The three growths follow each other without a gap: 1 to 2 s, 2 to 4 s and 4 to 6 s.
        // PressureAni is due at 6 s, when the last one ends, so a longer growth needs a later
        // call.
        ScalingMaterial("material1", 1, 1, 1);
        ScalingMaterial("material2", 0.7f, 2, 2);
        ScalingMaterial("material3", 0.8f, 2, 4);
        invoke("PressureAni", 6);
        break;
    case 3:
        // The growth runs from 3 to 5 s, which leaves a second before OnValve4 arms the last
        // valve.
        ScalingMaterial("material4", 1, 2, 3);
        invoke("OnValve4", 6);
        break;
    case 4:
        MoveCamera(12.8f);
        invoke("aajaNext", 2);
        break;
    default:
        break;
    }
}

void Oilmaking::MoveCamera(float x) {
    eng::moveTo(find(eng::kCameraName), linear(0.5f, 2).local().setX(x).setY(0).onComplete("", object()));
}

void Oilmaking::ScalingMaterial(const std::string& name1, float y, float tim, float dela) {
    eng::scaleTo(find(name1), linear(dela, tim).setX(1).setY(y).onComplete("", object()));
}

void Oilmaking::PlayTank2Ani() {
    eng::Object& tank = find("ani1");
    shell::showSprite(tank);
    shell::component<eng::SpriteAnimator>(tank, "sprite animator").play();
}

void Oilmaking::PressureAni() {
    shell::playParticles(world(), "2");
    shell::playSound(world(), "rbest");
    shell::component<eng::Animator>(find("pressure"), "animator").setEnabled(true);
    // "material3" has finished its scaling tween by now; enabling its animator earlier would
    // overlap the two.
    shell::component<eng::Animator>(find("material3"), "animator").setEnabled(true);
    downArrow(10.22f, -2.05f);
    enableValve(3);
}

void Oilmaking::OnValve4() {
    shell::playParticles(world(), "3");
    shell::playSound(world(), "didit");
    shell::playSound(world(), "rbest");
    downArrow(12.49f, -2.59f);
    enableValve(4);
}

void Oilmaking::downArrow(float pX, float pY) { placeHintArrow(pX, pY); }

// Reached 2 s after valve 4 is turned; it praises the child and ends the chain, leaving the Next
// button to load the following scene.
void Oilmaking::aajaNext() {
    shell::playParticles(world(), "3");
    shell::playSound(world(), "goodwork");
    nextButtonEntrance();
}

void Oilmaking::nextBtn() { world().loadNextScene(); }

}  // namespace factory
