#include "orchard/truck_load.h"

#include <string>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "orchard/driving.h"
#include "shell/drag/leaves_drag.h"
#include "shell/scene/scene_objects.h"

namespace orchard {

using shell::behaviourOf;
using shell::buttonOf;
namespace {

/// Sorting orders inside the truck: the basket, its olives, then its front rim.
constexpr int kBasketOrder = 11, kOlivesOrder = 12, kFrontOrder = 13;

}  // namespace

void truckLoad::operations(eng::Operations<truckLoad>& ops) { ops.add("nextcall", &truckLoad::nextcall); }

void truckLoad::fields(eng::Fields<truckLoad>& f) { f.add("count", &truckLoad::count); }

// Only one basket is draggable at a time, so the k-th to arrive is "Basket" + k; that is the
// one taken in, whichever "truck" collider touched the door.
void truckLoad::OnTriggerEnter(eng::Object& other) {
    if (object().name() != "door" || other.tag() != "truck") return;
    shell::hideSprite(find("Arrow"));
    std::string k = std::to_string(++count);
    eng::Object& basket = find("Basket" + k);
    basket.setParent(&find("Truck"));
    shell::setSortingOrder(basket, kBasketOrder);
    shell::setSortingOrder(find("b" + k), kOlivesOrder);
    shell::setSortingOrder(find("Basket" + k + "f"), kFrontOrder);
    basket.destroyBehaviour<shell::leaves_Drag>();  // still held: no release step follows
    shell::component<eng::Collider>(other, "collider").enabled = false;
    // In through the back: from behind the open door to its place in the load bed.
    basket.setLocalPosition({-5.217304f, -0.2177197f, 0});
    eng::moveTo(basket, eng::Tween()
                            .setX(-1.69f)
                            .setY(0.04f)
                            .local()
                            .setDelay(0.5f)
                            .setTime(1)
                            .setEase(eng::Ease::Linear)
                            .onComplete("nextcall", object()));
}

void truckLoad::nextcall() {
    auto script = [this]() -> driving& { return behaviourOf<driving>(find("DrivingFactory"), "driving"); };
    switch (count) {
    case 1:
        script().aajabasket("Basket2");
        break;
    case 2:
        script().aajabasket("Basket3");
        break;
    case 3:
        shell::showSprite(find("Arrow"));
        buttonOf(find("door")).setEnabled(true);
        break;
    default:
        break;
    }
}

}  // namespace orchard
