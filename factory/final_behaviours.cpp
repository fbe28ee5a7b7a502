#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerFinalBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
