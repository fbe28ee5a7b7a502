/*
 * Adds hint arrows to the returning drag: both steps give sound and movement to whatever object
 * carries the script, then the watering can alone reads OrchardState to choose its arrows.
 */
#include "orchard/farming_drag.h"

#include "orchard/orchard_state.h"

namespace orchard {

using shell::hideSprite;
using shell::showSprite;

bool farmingDrag::isWateringCan() const { return object().name() == "watercan"; }

void farmingDrag::pressStep() {
    play("touch");
    grab();
    lift();
    if (isWateringCan()) {
        const OrchardState& state = world().service<OrchardState>();
        hideSprite(find("Arrow1"));
        if (!state.tree1) showSprite(find("Arrow2"));
        if (!state.tree2) showSprite(find("Arrow3"));
        if (!state.tree3) showSprite(find("Arrow4"));
    }
    notifyDown();
}

void farmingDrag::releaseStep() {
    play("click");
    letGo();
    springBack();
    // Not reached when TreeGrow takes the can over, since it destroys this behaviour first and
    // hides the arrows itself.
    if (isWateringCan()) {
        const OrchardState& state = world().service<OrchardState>();
        showSprite(find("Arrow1"));
        if (!state.tree1) hideSprite(find("Arrow2"));
        if (!state.tree2) hideSprite(find("Arrow3"));
        if (!state.tree3) hideSprite(find("Arrow4"));
    }
    putDown();
    notifyUp();
}

}  // namespace orchard
