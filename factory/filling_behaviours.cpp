#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerFillingBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
