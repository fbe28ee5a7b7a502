/*
 * Adds the two scripts of the leaf-separating step to the registry, "separateLeaves" and
 * "TrashCan".
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/separate_leaves.h"
#include "factory/trash_can.h"

namespace factory {

void registerLeavesBehaviours(eng::BehaviourRegistry& r) {
    r.add<separateLeaves>("separateLeaves");
    r.add<TrashCan>("TrashCan");
}

}  // namespace factory
