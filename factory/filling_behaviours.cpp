#include "app/scene_behaviours.h"
#include "engine/core/registry.h"
#include "factory/oil_filling.h"

namespace factory {

void registerFillingBehaviours(eng::BehaviourRegistry& r) { r.add<oilFilling>("oilFilling"); }

}  // namespace factory
