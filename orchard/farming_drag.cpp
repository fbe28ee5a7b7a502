/*
 * Adds the watering can's hint arrows to the press and release steps of a returning drag. Both
 * steps read the same GameManager flags, which TreeGrow sets as seeds are watered.
 */
#include "orchard/farming_drag.h"

#include "shell/services/game_manager.h"

namespace orchard {

using shell::GameManager;
using shell::hideSprite;
using shell::showSprite;

bool farmingDrag::isWateringCan() const { return object().name() == "watercan"; }

void farmingDrag::pressStep() {
    play("touch");
    grab();
    lift();
    if (isWateringCan()) {
        const GameManager& state = GameManager::Instance(world());
        hideSprite(find("Arrow1"));
        // Arrow numbers run one ahead of the flags: with only tree1 set, Arrow3 and Arrow4 appear
        // and Arrow2 is left alone.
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
    if (isWateringCan()) {
        const GameManager& state = GameManager::Instance(world());
        showSprite(find("Arrow1"));
        if (!state.tree1) hideSprite(find("Arrow2"));
        if (!state.tree2) hideSprite(find("Arrow3"));
        if (!state.tree3) hideSprite(find("Arrow4"));
    }
    putDown();
    notifyUp();
}

}  // namespace orchard
