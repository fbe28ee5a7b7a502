#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/bottle_cover.h"

namespace factory {

void registerCappingBehaviours(eng::BehaviourRegistry& r) { r.add<BottleCover>("bottelcover"); }

}  // namespace factory
