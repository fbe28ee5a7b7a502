#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace orchard {

void registerDrivingBehaviours(eng::BehaviourRegistry&) {}

}  // namespace orchard
