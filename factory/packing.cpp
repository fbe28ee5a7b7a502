/*
 * Drives the packing scene as a chain in which each tween completion, delayed call or button press
 * starts the next step. The belt part is a loop: beltcalling starts a ride, StopGear ends it and
 * makes the new bottle touchable, and Pack calls beltcalling again once that bottle is in the box.
 * The shared count picks the belt stop, the bottle and the moment the loop ends. After that the
 * box, the door and the truck follow in a straight line up to the Next button.
 */
#include "factory/packing.h"

#include <string>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/scene_objects.h"

namespace factory {

using eng::Ease;
using eng::Tween;
using shell::hideSprite;
using shell::playParticles;
using shell::playSound;
using shell::showSprite;
using shell::stopSound;

void packing::operations(eng::Operations<packing>& ops) {
    ops.add("Stoptire", &packing::Stoptire)
        .add("beltcalling", &packing::beltcalling)
        .add("StopGear", &packing::StopGear)
        .add("boxbtn", &packing::boxbtn)
        .add("movediba", &packing::movediba)
        .add("doorbtnon", &packing::doorbtnon)
        .add("closeTruckDoor", &packing::closeTruckDoor)
        .add("aajaNext", &packing::aajaNext)
        .add("nextBtn", &packing::nextBtn);
}

void packing::fields(eng::Fields<packing>& f) { f.add("count", &packing::count).add("diba", &packing::diba); }

void packing::Start() {
    count = 0;
    turnGears(world(), false);
    eng::moveTo(find("Truck"), Tween()
                                   .setX(4.495806f)
                                   .setY(-0.4242269f)
                                   .local()
                                   .setDelay(0.5f)
                                   .setTime(2)
                                   .setEase(Ease::Linear)
                                   .onComplete("Stoptire", object()));
    levelStartCue();
    playSound(world(), "trucksound");
}

void packing::Stoptire() {
    stopSound(world(), "trucksound");
    // Both wheels stop with the truck: their tweens are paused and the arrival motion is taken
    // off. closeTruckDoor resumes these same tweens.
    for (const char* wheel : {"backtire", "fronttire"}) {
        eng::Object& w = find(wheel);
        eng::pauseTweens(w);
        shell::removeMotion(w, "Rootate");
    }
    showSprite(find("door"));
    // The first advance has no bottle before it to trigger it, so the truck's arrival does.
    beltcalling();
}

void packing::beltcalling() {
    // Advances 1 to 6 each bring the next bottle under the pick-up point; the seventh, after
    // the last bottle, runs the belt on the spot and arms the full box.
    static constexpr float kStops[] = {-3.63f, -1.63f, 0.63f, 2.63f, 4.63f, 6.63f};
    // count still holds the advances already made, so it indexes the stops from zero. At 2 the
    // belt goes to kStops[2], 0.63, BeltWork makes count 3, and StopGear then enables "bottel3".
    if (count >= 0 && count < 6) {
        BeltWork(kStops[count], -1.03f, 1, 0.5f);
    } else if (count == 6) {
        showSprite(find("Arrow"));
        buttonOf(find("Box")).setEnabled(true);
        // The target x equals the sixth stop, so the belt seems to run for a moment without
        // carrying anything further. BeltWork takes count to 7 here.
        BeltWork(6.63f, -1.03f, 0.2f, 0.1f);
    }
    turnGears(world(), true);
    playSound(world(), "conveyersound");
    runBelt(world(), "beltani", true);
}

void packing::BeltWork(float x, float y, float tim, float dela) {
    // Raised before the ride starts, so that StopGear finds the number of the bottle that has just
    // arrived.
    ++count;
    log("count value in BeltWork Function" + std::to_string(count));
    rideBottles(object(), x, y, tim, dela, "StopGear");
}

void packing::StopGear() {
    stopSound(world(), "conveyersound");
    turnGears(world(), false);
    runBelt(world(), "beltani", false);
    // Colliders come on one at a time, which keeps the bottles still waiting on the belt out of
    // reach. The seventh advance has no bottle to enable.
    if (count < 7) enableCollider(find("bottel" + std::to_string(count)), true);
}

void packing::boxbtn() {
    playParticles(world(), "2");
    // Switched off at once, so a second press cannot schedule movediba again.
    buttonOf(find("Box")).setEnabled(false);
    diba->setActive(false);
    hideSprite(find("Arrow"));
    eng::Object& closed = find("boxClose");
    showSprite(closed);
    // As a child of the truck, the closed box leaves with it when the truck drives off.
    closed.setParent(&find("Truck"));
    invoke("movediba", 1);
}

void packing::movediba() {
    // Both requests go out now; the second waits until the first has carried the box to the
    // truck's door, then takes it inside. Positions are the truck's, the box being its child.
    eng::Object& closed = find("boxClose");
    // This leg ends at 0.5 + 1 = 1.5 s, exactly the delay of the next one. If either time changes,
    // the other has to follow, or the two moves overlap or leave a pause.
    eng::moveTo(closed, Tween().setX(-4.59f).setY(-0.17f).local().setDelay(0.5f).setTime(1).setEase(Ease::Linear));
    eng::moveTo(closed, Tween()
                            .setX(0)
                            .setY(0)
                            .local()
                            .setDelay(1.5f)
                            .setTime(1)
                            .setEase(Ease::Linear)
                            .onComplete("doorbtnon", object()));
}

void packing::doorbtnon() {
    buttonOf(find("door")).setEnabled(true);
    downArrow(0.71f, 0.49f);
}

void packing::closeTruckDoor() {
    playParticles(world(), "3");
    buttonOf(find("door")).setEnabled(false);
    hideSprite(find("Arrow"));
    hideSprite(find("door"));
    for (const char* wheel : {"backtire", "fronttire"}) {
        eng::Object& w = find(wheel);
        // Stoptire removed the wheels' earlier motion, so a new one is added before the paused
        // tweens go on.
        shell::addMotion(w, "LoopRotate");
        eng::resumeTweens(w);
    }
    playSound(world(), "trucksound");
    // Off past a 21:9 window's edge, where it came from, at the speed it came in.
    eng::moveTo(find("Truck"), Tween()
                                   .setX(13)
                                   .setY(-0.08f)
                                   .local()
                                   .setDelay(0.5f)
                                   .setTime(1.6f)
                                   .setEase(Ease::Linear)
                                   .onComplete("aajaNext", object()));
}

void packing::aajaNext() {
    // The engine sound runs until the truck has gone, 2.1 s after the move is requested.
    stopSound(world(), "trucksound");
    nextButtonEntrance();
}

void packing::nextBtn() { world().loadNextScene(); }

void packing::downArrow(float pX, float pY) { placeHintArrow(pX, pY, {.endShown = true, .removeLeftEffect = false}); }

}  // namespace factory
