#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerLeavesBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
