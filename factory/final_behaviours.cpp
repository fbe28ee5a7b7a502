/*
 * Adds the closing scene's script to the behaviour registry as "finalscene".
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/finalscene.h"

namespace factory {

void registerFinalBehaviours(eng::BehaviourRegistry& r) { r.add<finalscene>("finalscene"); }

}  // namespace factory
