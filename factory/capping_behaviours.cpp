/*
 * Adds the capping scene's script to the behaviour registry as "bottelcover".
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/bottelcover.h"

namespace factory {

void registerCappingBehaviours(eng::BehaviourRegistry& r) { r.add<bottelcover>("bottelcover"); }

}  // namespace factory
