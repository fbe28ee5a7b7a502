/*
 * Adds the bottle-filling scene's script to the behaviour registry as "oilFilling".
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/oil_filling.h"

namespace factory {

void registerFillingBehaviours(eng::BehaviourRegistry& r) { r.add<oilFilling>("oilFilling"); }

}  // namespace factory
