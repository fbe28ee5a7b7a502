#include "app/behaviours.h"

#include "engine/core/registry.h"

namespace app {

void registerBehaviours(eng::BehaviourRegistry& r) {
    eng::registerEngineBehaviours(r);
}

}  // namespace app
