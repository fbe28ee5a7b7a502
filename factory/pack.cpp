/*
 * Counts what enters a trigger and, on "Boxf", moves bottles tagged "pack" from the child's hand
 * into the box. Control passes from the trigger to a tween and on to showBottel, which finds its
 * bottle and slot through name1 and bcount, then has the packing script advance the belt. The next
 * bottle therefore sets off only once this one has settled.
 */
#include "factory/pack.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "factory/packing.h"
#include "shell/drag/leaves_drag.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace factory {

namespace {
/// Where a taken bottle appears, above the box, and where it comes to rest inside (Box space).
constexpr eng::Vec3 kAboveBox{-0.29f, 2.6f, 0};
constexpr float kInBoxY = 0.34f;
constexpr int kInBoxOrder = 19;
constexpr int kSlots = 6;
}  // namespace

void Pack::operations(eng::Operations<Pack>& ops) { ops.add("showBottel", &Pack::showBottel); }

void Pack::fields(eng::Fields<Pack>& f) { f.add("bcount", &Pack::bcount).add("name1", &Pack::name1); }

void Pack::OnTriggerEnter(eng::Object& other) {
    ++bcount;
    log("bcount value" + std::to_string(bcount));
    if (object().name() != "Boxf") return;
    log("Trigger Enter in top" + std::to_string(bcount));
    if (other.tag() == "pack") takeIn(other);
    // Tested after takeIn, so the sixth entry is still handled before the trigger goes off.
    if (bcount == kSlots) enableCollider(object(), false);
}

void Pack::takeIn(eng::Object& bottle) {
    name1 = bottle.name();
    shell::hideSprite(find("Arrow"));
    bottle.setParent(&find("Box"));
    log("Trigger Enter in pack");
    // Still in the child's hand: without its drag it is neither moved nor sent back any more.
    bottle.destroyBehaviour<shell::leaves_Drag>();
    // Comes after the reparenting, since a local position is measured from the parent, now Box.
    bottle.setLocalPosition(kAboveBox);
    shell::setSortingOrder(bottle, kInBoxOrder);
    eng::moveTo(bottle, eng::Tween()
                            .setX(kAboveBox.x)
                            .setY(kInBoxY)
                            .local()
                            .setDelay(0.5f)
                            .setTime(1)
                            .setEase(eng::Ease::Linear)
                            .onComplete("showBottel", object()));
    enableCollider(bottle, false);
}

// Runs 1.5 s after the drop (0.5 s delay, 1 s descent) and reads bcount only then: at 3 it shows
// "b3".
void Pack::showBottel() {
    shell::hideSprite(find(name1));
    shell::showSprite(find(shell::numbered("b", bcount)));
    behaviourOf<packing>(find("Packing"), "packing").beltcalling();
    shell::praiseCue(world());
}

}  // namespace factory
