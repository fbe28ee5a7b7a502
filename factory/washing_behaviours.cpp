#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerWashingBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
