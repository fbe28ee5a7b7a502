/*
 * Adds the packing scene's two behaviours to the registry, as "packing" and "Pack".
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/pack.h"
#include "factory/packing.h"

namespace factory {

void registerPackingBehaviours(eng::BehaviourRegistry& r) {
    r.add<packing>("packing");
    r.add<Pack>("Pack");
}

}  // namespace factory
