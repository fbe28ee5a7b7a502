#pragma once
// Registration of each scene's own behaviour classes; each lives beside its scripts.

namespace eng {
class BehaviourRegistry;
}

namespace orchard {
void registerFarmingBehaviours(eng::BehaviourRegistry& r);  // "farming"
void registerDrivingBehaviours(eng::BehaviourRegistry& r);  // "drivig"
}  // namespace orchard

namespace factory {
void registerLeavesBehaviours(eng::BehaviourRegistry& r);      // "separatleaves"
void registerWashingBehaviours(eng::BehaviourRegistry& r);     // "washing"
void registerExtractionBehaviours(eng::BehaviourRegistry& r);  // "oilextraction"
void registerFillingBehaviours(eng::BehaviourRegistry& r);     // "fillingbottel"
void registerCappingBehaviours(eng::BehaviourRegistry& r);     // "BottelCover"
void registerPackingBehaviours(eng::BehaviourRegistry& r);     // "packing"
void registerFinalBehaviours(eng::BehaviourRegistry& r);       // "final"
}  // namespace factory
