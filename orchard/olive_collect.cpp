/*
 * Collects olives into the basket and closes the harvest. A trigger raises count, takes the olive
 * over from its drag and starts its tween to a slot; the end of that tween calls check, which at
 * kHarvest sends the basket away, and the end of that move calls aajaNext. count drives both the
 * slot position and the finish, so it must start at 0.
 */
#include "orchard/olive_collect.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "shell/drag/leaves_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace orchard {

using eng::Ease;
using eng::Tween;

void OliveCollect::operations(eng::Operations<OliveCollect>& ops) {
    ops.add("check", &OliveCollect::check).add("aajaNext", &OliveCollect::aajaNext);
}

void OliveCollect::fields(eng::Fields<OliveCollect>& f) { f.add("count", &OliveCollect::count); }

void OliveCollect::Start() { count = 0; }

void OliveCollect::OnTriggerEnter(eng::Object& other) {
    shell::hideSprite(find("Arrow"));
    if (object().name() != "basketf" || other.tag() != "Oli") return;
    ++count;

    // Out of the child's hand and into the basket: no release step runs for this press.
    other.setParent(&object());
    other.destroyBehaviour<shell::leaves_Drag>();
    // With its collider off, an olive already counted cannot trigger the basket again.
    shell::component<eng::Collider>(other, "collider").enabled = false;
    // Local to the basket's opening, which is why the olive is parented first.
    other.setLocalPosition({-0.07f, 2.39f, 0});
    shell::setSortingOrder(other, 21);
    // It keeps the size and tilt it had; only the drop into its place moves it.
    shell::removeMotion(other, "ButtonEffect");
    // Must come before moveTo, or the new move would be paused as well.
    eng::pauseTweens(other);

    // Slots are 0.09 apart: olive 1 goes to 0.09 - 0.73 = -0.64, olive 16 to 1.44 - 0.73 = 0.71.
    auto slotX = static_cast<float>(count * 0.09 - 0.73);
    eng::moveTo(other, Tween()
                           .setX(slotX)
                           .setY(1.15f)
                           .local()
                           .setDelay(0.5f)
                           .setTime(1)
                           .setEase(Ease::Linear)
                           .onComplete("check", object()));
}

void OliveCollect::check() {
    if (count != kHarvest) return;
    shell::praiseCue(world());
    eng::moveTo(find("basket"), Tween()
                                    .setX(6.92f)
                                    .setY(-1.991835f)
                                    .local()
                                    .setDelay(2)
                                    .setTime(1.5f)
                                    .setEase(Ease::EaseOutElastic)
                                    .onComplete("aajaNext", object()));
}

void OliveCollect::aajaNext() { shell::nextButtonEntrance(world()); }

}  // namespace orchard
