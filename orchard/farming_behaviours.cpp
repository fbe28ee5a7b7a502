#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace orchard {

void registerFarmingBehaviours(eng::BehaviourRegistry&) {}

}  // namespace orchard
