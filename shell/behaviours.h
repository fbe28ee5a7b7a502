#pragma once

namespace eng {
class BehaviourRegistry;
}

namespace shell {

/// Adds every behaviour class of the shell (drags, motion effects, the music keeper and the
/// Next button's binding) under the names scene data uses.
void registerBehaviours(eng::BehaviourRegistry& registry);

}  // namespace shell
