#include "app/scene_behaviours.h"
#include "engine/core/registry.h"
#include "factory/bottelcover.h"

namespace factory {

void registerCappingBehaviours(eng::BehaviourRegistry& r) { r.add<bottelcover>("bottelcover"); }

}  // namespace factory
