/*
 * Ties the truck scene's two script classes to the names that scene data uses.
 */
#include "engine/core/registry.h"
#include "orchard/behaviours.h"
#include "orchard/driving.h"
#include "orchard/truck_load.h"

namespace orchard {

void registerDrivingBehaviours(eng::BehaviourRegistry& r) {
    r.add<driving>("driving");
    r.add<truckLoad>("truckLoad");
}

}  // namespace orchard
