#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerCappingBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
