#pragma once
namespace eng {
class BehaviourRegistry;
}

namespace app {

/// Every behaviour class that scene data may name, engine and game alike.
void registerBehaviours(eng::BehaviourRegistry& registry);

}  // namespace app
