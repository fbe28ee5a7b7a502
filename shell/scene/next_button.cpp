/*
 * Picks a button's target by asking the registry which behaviour classes list the nextBtn
 * operation. Both hooks run the same search, which ends at once when a target is already set, so a
 * late second call cannot replace it.
 */
#include "shell/scene/next_button.h"

#include <algorithm>

#include "engine/core/button.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace shell {

namespace {

bool answersNextBtn(const eng::World& world, const eng::Behaviour& b) {
    const eng::BehaviourRegistry::Entry* entry = world.registry().find(b.className());
    // A class the registry does not know counts as not answering.
    return entry && std::find(entry->operations.begin(), entry->operations.end(), "nextBtn") != entry->operations.end();
}

}  // namespace

void NextButton::bind() {
    auto* button = object().behaviour<eng::Button>();
    if (!button || button->targetObject) return;
    for (eng::Object* o : world().objects()) {
        if (o == &object()) continue;
        for (auto& b : o->behaviours())
            if (!b->doomed() && answersNextBtn(world(), *b)) {
                button->targetObject = eng::ObjectRef{o->id(), &world(), o->name()};
                return;
            }
    }
}

}  // namespace shell
