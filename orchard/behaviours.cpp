/*
 * Joins the two scene registrations and adds farmingDrag, which neither of them registers.
 */
#include "orchard/behaviours.h"

#include "engine/core/registry.h"
#include "orchard/farming_drag.h"

namespace orchard {

void registerBehaviours(eng::BehaviourRegistry& r) {
    registerFarmingBehaviours(r);
    registerDrivingBehaviours(r);
    r.add<farmingDrag>("farmingDrag");
}

}  // namespace orchard
