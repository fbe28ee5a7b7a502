/*
 * Handles the olives dropped into the washer and the dryer of the washing scene, with one instance
 * on each box and a separate count in each. A drop goes through takeOver, which ends the drag and
 * raises the count that then chooses the slot. The third olive starts a delayed chain: the
 * washer's ends by making the olives draggable again for the dryer, the dryer's by enabling the
 * switch that the washing script handles. Each chain resets its own count, so the boxes can serve
 * another batch.
 */
#include "factory/placing.h"

#include <string>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "factory/factory_state.h"
#include "factory/washing.h"
#include "factory/washing_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace factory {

using washingLine::linearLocal;

void Placing::operations(eng::Operations<Placing>& ops) {
    ops.add("showwapis", &Placing::showwapis)
        .add("add_drag", &Placing::add_drag)
        .add("moveForDry", &Placing::moveForDry)
        .add("OnAirBtn", &Placing::OnAirBtn);
}

void Placing::fields(eng::Fields<Placing>& f) { f.add("count", &Placing::count); }

void Placing::Start() { count = 0; }

washing& Placing::scene() const { return behaviourOf<washing>(find("Washing"), "washing"); }

void Placing::OnTriggerEnter(eng::Object& other) {
    // An object has one name, so at most one of the two matches.
    if (object().name() == "Box" && other.tag() == "Place") intoWasher(other);
    if (object().name() == "Box1" && other.tag() == "Place") intoDryer(other);
}

void Placing::takeOver(eng::Object& olive, const char* burst) {
    shell::playParticles(world(), burst);
    shell::praiseVoice(world());
    shell::hideSprite(find("Arrow"));
    // Raised before the caller works out the slot, so slots are numbered from 1.
    ++count;
    olive.destroyBehaviour<factory::washing_drag>();
    enableCollider(olive, false);
}

void Placing::intoWasher(eng::Object& olive) {
    takeOver(olive, "1");
    olive.setLocalPosition({6.56f, 0.18f, 0});
    shell::setSortingOrder(olive, 8);
    // The slots lie one unit apart: counts 1, 2 and 3 give x = 5.27, 6.27 and 7.27.
    eng::moveTo(olive,
                linearLocal(0.5f, 1).setX(static_cast<float>(count) + 4.27f).setY(-1.82f).onComplete("", object()));
    // The last olive needs 0.5 + 1 = 1.5 s to reach its slot, so the washing begins half a second
    // after it lies still.
    if (count == 3) invoke("showwapis", 2);
}

void Placing::intoDryer(eng::Object& olive) {
    takeOver(olive, "2");
    olive.setLocalPosition({14.37f, 0.46f, 0});
    shell::setSortingOrder(olive, 8);
    eng::moveTo(olive,
                linearLocal(0.5f, 1).setX(static_cast<float>(count) + 12.46f).setY(-1.71f).onComplete("", object()));
    if (count == 3) {
        // The dryer closes with its third olive; the add_drag of the washer opens it again for the
        // next batch.
        enableCollider(object(), false);
        invoke("moveForDry", 2);
    }
}

void Placing::showwapis() {
    for (int i = 1; i <= world().service<FactoryState>().mudcount; ++i) {
        // Closed before the olive's collider comes back on, so that an olive lying in the washer
        // does not count as a new drop.
        enableCollider(find("Box"), false);
        eng::Object& olive = find(washingLine::olive(i));
        enableCollider(olive, true);
        eng::moveTo(olive, linearLocal(0, 1).setY(-1).onComplete("", object()));
        shell::showSprite(find("water" + std::to_string(i)));
        shell::hideSprite(find("dust" + std::to_string(i)));
        shell::addMotion(olive, "ButtonEffect");
    }
    invoke("add_drag", 1.5f);
}

void Placing::add_drag() {
    count = 0;
    eng::moveTo(find(eng::kCameraName), linearLocal(0, 1).setX(4.55f).setY(0).onComplete("", object()));
    enableCollider(find("Box1"), true);
    scene().downArrow(9.27f, -0.69f);
    // takeOver destroyed each olive's drag in the washer, so it has to be added anew for the trip
    // to the dryer.
    for (int i = 1; i <= world().service<FactoryState>().mudcount; ++i)
        find(washingLine::olive(i)).addBehaviour<factory::washing_drag>();
}

void Placing::moveForDry() {
    count = 0;
    eng::moveTo(find(eng::kCameraName), linearLocal(0, 1).setX(12.47f).setY(0).onComplete("", object()));
    // The batch arrives 2.5 s from now, and OnAirBtn then stops the belts and gears started below.
    eng::moveTo(find("Olives"), linearLocal(0.5f, 2).setX(-2.07f).setY(0).onComplete("OnAirBtn", object()));
    runBelts(world(), true);
    turnGears(world(), true);
}

void Placing::OnAirBtn() {
    runBelts(world(), false);
    turnGears(world(), false);
    scene().downArrow(11.23f, 0);
    shell::showSprite(find("Arrow"));
    buttonOf(find("Onbtn")).setEnabled(true);
}

}  // namespace factory
