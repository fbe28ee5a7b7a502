#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "factory/bottelcover.h"
#include "factory/label_choice.h"

namespace factory {

void registerCappingBehaviours(eng::BehaviourRegistry& r) { r.add<bottelcover>("bottelcover").add<LabelChoice>("LabelChoice"); }

}  // namespace factory
