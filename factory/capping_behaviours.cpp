/*
 * Registers the capping scene's two behaviours under the names by which they are looked up.
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/bottle_cover.h"
#include "factory/label_choice.h"

namespace factory {

void registerCappingBehaviours(eng::BehaviourRegistry& r) {
    r.add<BottleCover>("bottelcover").add<LabelChoice>("LabelChoice");
}

}  // namespace factory
