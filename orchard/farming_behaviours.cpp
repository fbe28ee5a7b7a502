/*
 * Registers the farming scene's four script classes in one chain, each under its own class name.
 */
#include "engine/core/registry.h"
#include "orchard/behaviours.h"
#include "orchard/farming.h"
#include "orchard/mud_on.h"
#include "orchard/olive_collect.h"
#include "orchard/tree_grow.h"

namespace orchard {

void registerFarmingBehaviours(eng::BehaviourRegistry& r) {
    r.add<farming>("farming").add<MudOn>("MudOn").add<TreeGrow>("TreeGrow").add<OliveCollect>("OliveCollect");
}

}  // namespace orchard
