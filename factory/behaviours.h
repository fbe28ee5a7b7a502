#pragma once
// Registration of the factory's behaviour classes under the names scene data uses. Each
// scene's own classes are registered beside its scripts; registerBehaviours adds them all.

namespace eng {
class BehaviourRegistry;
}

namespace factory {

/// Every behaviour class of the factory scenes, the closing scene and the factory's own drags.
void registerBehaviours(eng::BehaviourRegistry& r);

void registerLeavesBehaviours(eng::BehaviourRegistry& r);  // "separatleaves"
void registerWashingBehaviours(eng::BehaviourRegistry& r);  // "washing"
void registerExtractionBehaviours(eng::BehaviourRegistry& r);  // "oilextraction"
void registerFillingBehaviours(eng::BehaviourRegistry& r);  // "fillingbottel"
void registerCappingBehaviours(eng::BehaviourRegistry& r);  // "BottelCover"
void registerPackingBehaviours(eng::BehaviourRegistry& r);  // "packing"
void registerFinalBehaviours(eng::BehaviourRegistry& r);  // "final"

}  // namespace factory
