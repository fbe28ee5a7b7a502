#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerPackingBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
