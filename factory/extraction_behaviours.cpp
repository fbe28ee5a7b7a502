#include "app/scene_behaviours.h"
#include "engine/core/registry.h"

namespace factory {

void registerExtractionBehaviours(eng::BehaviourRegistry&) {}

}  // namespace factory
