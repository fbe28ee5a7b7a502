/*
 * Runs a scene in which a digger works, a seed pack sows three spots and a watering can is made
 * ready to drag. Control passes along a chain of tweens, most of which name the method to call
 * when they end, with button taps in between. The count mudcount in the shared OrchardState is
 * used by digging, then by sowing, then handed on at zero for watering, so each stage must reset
 * it before the next one reads it.
 */
#include "orchard/farming.h"

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "orchard/farming_drag.h"
#include "orchard/orchard_state.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/scene_objects.h"

namespace orchard {

using eng::Ease;
using eng::Tween;
using shell::buttonOf;

namespace {

/// How the digger and the seed pack come to a spot: an elastic landing of 1.5 s after 0.5 s.
Tween arrivalAt(float x, float y) {
    // The target is in the parent's coordinates. Callers add their own onComplete to the returned
    // tween.
    return Tween().setX(x).setY(y).local().setDelay(0.5f).setTime(1.5f).setEase(Ease::EaseOutElastic);
}

}  // namespace

Tween leaveOffScreen() {
    return Tween().setX(kOffScreen.x).setY(kOffScreen.y).local().setTime(1.5f).setEase(Ease::EaseInElastic);
}

void farming::operations(eng::Operations<farming>& ops) {
    // The tweens below call their next step by these names, so a name changed here must change
    // there too.
    ops.add("RambiBtn", &farming::RambiBtn)
        .add("SeedBtn", &farming::SeedBtn)
        .add("nextBtn", &farming::nextBtn)
        .add("btnOn", &farming::btnOn)
        .add("awayDager", &farming::awayDager)
        .add("seedcalling", &farming::seedcalling)
        .add("Packbtn", &farming::Packbtn)
        .add("movesed", &farming::movesed)
        .add("showseed", &farming::showseed)
        .add("awayPack", &farming::awayPack)
        .add("add_drag", &farming::add_drag);
}

void farming::Start() {
    levelStartCue();
    // The state belongs to the World and not to this scene, so values from an earlier play are
    // cleared here.
    OrchardState& state = world().service<OrchardState>();
    state.mudcount = 0;
    state.tree1 = state.tree2 = state.tree3 = false;
    aajaDager(kDigSpots[0].x, kDigSpots[0].y);
}

// --- Digging ---

void farming::aajaDager(float x, float y) { eng::moveTo(find("Duger"), arrivalAt(x, y).onComplete("btnOn", object())); }

void farming::btnOn() {
    // Counted on landing, so the count is already 1 while the digger waits at the first spot.
    ++world().service<OrchardState>().mudcount;
    eng::Object& duger = find("Duger");
    buttonOf(duger).setEnabled(true);
    shell::addMotion(duger, "ScaleBtnEffect");
    // Lifts the pause that RambiBtn put on the digger's tweens.
    eng::resumeTweens(duger);
}

void farming::RambiBtn() {
    eng::Object& duger = find("Duger");
    // Off until the next landing, so one stop takes one tap.
    buttonOf(duger).setEnabled(false);
    shell::removeMotion(duger, "ScaleBtnEffect");
    eng::pauseTweens(duger);
    shell::component<eng::Animator>(find("Rambi"), "animator").setEnabled(true);
}

void farming::awayDager() {
    eng::moveTo(find("Duger"), leaveOffScreen().onComplete("seedcalling", object()));
    // Runs at once, while the tween above still has 1.5 s to go, so seedcalling finds 0 and starts
    // at the first pack stop.
    world().service<OrchardState>().mudcount = 0;
}

// --- Sowing ---

void farming::seedcalling() {
    praiseCue();
    // The count is the number of spots already sown. At 0, 1 and 2 the pack goes to the stop of
    // that index; SeedBtn then adds one, and showseed leads back here. At 3 the pack leaves.
    switch (world().service<OrchardState>().mudcount) {
    case 0:
        shell::showSprite(find("Arrow1"));
        aajaPack(kPackStops[0].x, kPackStops[0].y);
        break;
    case 1:
        aajaPack(kPackStops[1].x, kPackStops[1].y);
        break;
    case 2:
        aajaPack(kPackStops[2].x, kPackStops[2].y);
        break;
    case 3:
        awayPack();
        break;
    default:
        break;
    }
}

void farming::aajaPack(float x, float y) { eng::moveTo(find("pack"), arrivalAt(x, y).onComplete("Packbtn", object())); }

void farming::Packbtn() { buttonOf(find("pack")).setEnabled(true); }

void farming::SeedBtn() {
    shell::hideSprite(find("Arrow1"));
    ++world().service<OrchardState>().mudcount;
    shell::showSprite(find("seed"));
    shell::showSprite(find("sed"));
    // Without this a second tap during the tilt would count another spot.
    buttonOf(find("pack")).setEnabled(false);
    eng::rotateTo(find("pack"), Tween().setZ(-90).setTime(1.5f).setEase(Ease::Linear).onComplete("movesed", object()));
}

void farming::movesed() {
    eng::moveTo(find("seed"), Tween().setX(1.32f).setY(1.49f).local().setTime(0.5f).setEase(Ease::Linear));
    // The slower of the two moves, 0.6 s against 0.5 s, carries the callback, so both have arrived
    // when showseed runs.
    eng::moveTo(
        find("sed"),
        Tween().setX(1.32f).setY(1.49f).local().setTime(0.6f).setEase(Ease::Linear).onComplete("showseed", object()));
}

void farming::showseed() {
    // SeedBtn has already counted this spot, so the names start at 1: on the second spot n is "2"
    // and the objects are seed2, seed22, mud2 and mud22.
    const std::string n = std::to_string(world().service<OrchardState>().mudcount);
    eng::rotateTo(find("pack"),
                  Tween().setZ(0).setTime(1.5f).setEase(Ease::Linear).onComplete("seedcalling", object()));

    shell::showSprite(find("seed" + n));
    shell::showSprite(find("seed" + n + n));

    eng::Object& seed = find("seed");
    eng::Object& sed = find("sed");
    // Hidden first, then put back to the start position for the next spot, so the jump is not
    // seen.
    shell::hideSprite(seed);
    shell::hideSprite(sed);
    seed.setLocalPosition({0.38f, 0.77f, 0});
    sed.setLocalPosition({0.3f, 0.59f, 0});

    // The two heaps close over the seeds.
    for (const std::string& name : {"mud" + n, "mud" + n + n}) {
        eng::Object& heap = find(name);
        eng::moveTo(heap, Tween().setY(heap.position().y + 0.2f).local().setTime(1).setEase(Ease::Linear));
        // With the wait of 0.5 s this ends after 1.5 s, together with the pack's turn back that
        // calls seedcalling.
        eng::scaleTo(heap, Tween().setX(0.7f).setY(0.7f).setDelay(0.5f).setTime(1).setEase(Ease::Linear));
    }
}

void farming::awayPack() {
    eng::moveTo(find("pack"), leaveOffScreen());
    // The delay equals the 1.5 s the pack takes to leave, so the can sets off once the pack is
    // gone.
    eng::moveTo(find("watercan"), Tween()
                                      .setX(kCanRest.x)
                                      .setY(kCanRest.y)
                                      .local()
                                      .setDelay(1.5f)
                                      .setTime(1)
                                      .setEase(Ease::EaseOutElastic)
                                      .onComplete("add_drag", object()));
}

// --- Watering begins ---

void farming::add_drag() {
    world().service<OrchardState>().mudcount = 0;
    shell::showSprite(find("Arrow1"));
    // The drag is added only after the can has landed, so it cannot be pulled away in mid-move.
    find("watercan").addBehaviour<orchard::farmingDrag>();
    shell::component<eng::Collider>(find("Box"), "collider").enabled = true;
}

void farming::nextBtn() { world().loadNextScene(); }

}  // namespace orchard
