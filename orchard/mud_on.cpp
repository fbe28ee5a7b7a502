/*
 * Turns the digging animation's callbacks into visible earth, then hands the digger on. The stroke
 * methods take the current spot from OrchardState::mudcount and act on the objects numbered after
 * it; the last one schedules newcall, which resets the animator and asks the farming script for
 * the next move. mudcount is only read here, so it must already hold 1 to 3 when the strokes
 * begin.
 */
#include "orchard/mud_on.h"

#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "orchard/farming.h"
#include "orchard/orchard_state.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace orchard {

using eng::Ease;
using eng::Tween;
using shell::behaviourOf;

namespace {

std::string spot(eng::World& world) { return std::to_string(world.service<OrchardState>().mudcount); }

}  // namespace

void MudOn::operations(eng::Operations<MudOn>& ops) {
    ops.add("mudon", &MudOn::mudon)
        .add("mudoff", &MudOn::mudoff)
        .add("mudon1", &MudOn::mudon1)
        .add("mudoff1", &MudOn::mudoff1)
        .add("newcall", &MudOn::newcall);
}

void MudOn::mudon() {
    shell::playSound(world(), "shovel");
    eng::scaleTo(find("hole" + spot(world())), Tween().setX(0.7f).setY(0.75f).setTime(0.5f).setEase(Ease::Linear));
    shell::showSprite(find("rmud"));
}

void MudOn::mudoff() {
    shell::showSprite(find("mud" + spot(world())));
    shell::hideSprite(find("rmud"));
}

void MudOn::mudon1() {
    shell::playSound(world(), "shovel");
    eng::scaleTo(find("hole" + spot(world())), Tween().setX(1).setY(1).setTime(0.5f).setEase(Ease::Linear));
    shell::showSprite(find("rmud"));
}

void MudOn::mudoff1() {
    const std::string n = spot(world());
    // The number is doubled for the second heap: at spot 2, mudoff shows "mud2" and this shows
    // "mud22".
    shell::showSprite(find("mud" + n + n));
    shell::hideSprite(find("rmud"));
    invoke("newcall", 1);
}

void MudOn::newcall() {
    shell::praiseCue(world());
    // Rewound, so that the next tap digs from the first stroke again.
    auto& digging = shell::component<eng::Animator>(object(), "animator");
    digging.setEnabled(false);
    digging.reset();

    farming& script = behaviourOf<farming>(find("Farming"), "farming");
    // mudcount counts from 1 but kDigSpots from 0, so index 1 is the second spot: after spot 1 the
    // digger goes to (-1.24, 0.55).
    switch (world().service<OrchardState>().mudcount) {
    case 1:
        script.aajaDager(kDigSpots[1].x, kDigSpots[1].y);
        break;
    case 2:
        script.aajaDager(kDigSpots[2].x, kDigSpots[2].y);
        break;
    case 3:
        script.awayDager();
        break;
    default:
        break;
    }
}

}  // namespace orchard
