/*
 * Fills the given registry with the factory's behaviours: each group's own function adds its
 * classes, and `washing_drag` is added directly, under its class name.
 */
#include "factory/behaviours.h"

#include "engine/core/registry.h"
#include "factory/washing_drag.h"

namespace factory {

void registerBehaviours(eng::BehaviourRegistry& r) {
    registerLeavesBehaviours(r);
    registerWashingBehaviours(r);
    registerExtractionBehaviours(r);
    registerFillingBehaviours(r);
    registerCappingBehaviours(r);
    registerPackingBehaviours(r);
    registerFinalBehaviours(r);
    r.add<washing_drag>("washing_drag");
}

}  // namespace factory
