#pragma once
// Registration of the orchard's behaviour classes under the names scene data uses. Each
// scene's own classes are registered beside its scripts; registerBehaviours adds them all.

namespace eng {
class BehaviourRegistry;
}

namespace orchard {

/// Every behaviour class of the orchard scenes and the orchard's own drags.
void registerBehaviours(eng::BehaviourRegistry& r);

void registerFarmingBehaviours(eng::BehaviourRegistry& r);  // "farming"
void registerDrivingBehaviours(eng::BehaviourRegistry& r);  // "drivig"

}  // namespace orchard
