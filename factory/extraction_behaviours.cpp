/*
 * Adds the two scripts of the oil-extraction step to the registry, "Oilmaking" and "PuttingOlive".
 */
#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/oilmaking.h"
#include "factory/putting_olive.h"

namespace factory {

void registerExtractionBehaviours(eng::BehaviourRegistry& r) {
    r.add<Oilmaking>("Oilmaking").add<PuttingOlive>("PuttingOlive");
}

}  // namespace factory
