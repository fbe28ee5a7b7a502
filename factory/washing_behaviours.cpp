/*
 * Registers the washing script and Placing under the names "washing" and "Placing" in one chain.
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/placing.h"
#include "factory/washing.h"

namespace factory {

void registerWashingBehaviours(eng::BehaviourRegistry& r) { r.add<washing>("washing").add<Placing>("Placing"); }

}  // namespace factory
