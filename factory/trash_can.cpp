#include "factory/trash_can.h"

#include <string>

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "shell/drag/leaves_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace factory {

namespace {

constexpr int kPieces = 3;
constexpr int kObjects = 6;
/// Sorting order of a piece inside the can: over the can's inside, under its front.
constexpr int kInCanOrder = 9;

}  // namespace

void TrashCan::operations(eng::Operations<TrashCan>& ops) { ops.add("check", &TrashCan::check); }

void TrashCan::fields(eng::Fields<TrashCan>& f) { f.add("count", &TrashCan::count); }

void TrashCan::OnTriggerEnter(eng::Object& other) {
    shell::hideSprite(find("Arrow"));
    if (object().name() != "basketf" || other.tag() != "Trash") return;
    shell::praiseCue(world());
    if (++count == kPieces) {
        enableCollider(object(), false);
        for (int i = 1; i <= kObjects; ++i) enableCollider(find("olive" + std::to_string(i)), false);
    }
    other.destroyBehaviour<shell::leaves_Drag>();  // still held: no release step follows
    enableCollider(other, false);
    other.setLocalPosition({-0.12f, 1.96f, 0});
    shell::setSortingOrder(other, kInCanOrder);
    shell::motionOf(other, "ScaleBtnEffect").setEnabled(false);
    eng::pauseTweens(other);
    eng::moveTo(other, eng::Tween()
                           .setX(-0.12f)
                           .setY(-0.49f)
                           .setDelay(0.5f)
                           .setTime(1)
                           .setEase(eng::Ease::Linear)
                           .onComplete("check", object()));
}

// Runs once per piece, 1.5 s after it was taken; a piece still dropping when the third is
// taken also finds 3 and asks for the same slide again, which the running one absorbs.
void TrashCan::check() {
    if (count != kPieces) return;
    eng::moveTo(find("Leavebg"), eng::Tween()
                                     .setX(0)
                                     .setY(0)
                                     .setDelay(0.5f)
                                     .setTime(2)
                                     .setEase(eng::Ease::EaseOutElastic)
                                     .onComplete("", object()));
}

}  // namespace factory
