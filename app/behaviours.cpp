#include "app/behaviours.h"

#include "app/scene_behaviours.h"
#include "engine/core/registry.h"
#include "frontend/concent_and_policy.h"
#include "frontend/exit_dialog.h"
#include "frontend/mainmenu.h"
#include "frontend/mob_ads_network.h"
#include "frontend/parental_gate.h"
#include "frontend/rate_us.h"
#include "frontend/sound_switch.h"
#include "shell/all_behaviours.h"

namespace app {

void registerBehaviours(eng::BehaviourRegistry& r) {
    eng::registerEngineBehaviours(r);
    orchard::registerFarmingBehaviours(r);
    orchard::registerDrivingBehaviours(r);
    factory::registerLeavesBehaviours(r);
    factory::registerWashingBehaviours(r);
    factory::registerExtractionBehaviours(r);
    factory::registerFillingBehaviours(r);
    factory::registerCappingBehaviours(r);
    factory::registerPackingBehaviours(r);
    factory::registerFinalBehaviours(r);
    shell::registerBehaviours(r);
    r.add<frontend::mainmenu>("mainmenu");
    r.add<frontend::MobAdsNetwork>("MobAdsNetwork");
    r.add<frontend::ExitDialog>("ExitDialog");
    r.add<frontend::ConcentAndPolicy>("ConcentAndPolicy");
    r.add<frontend::RateUs>("RateUs");
    r.add<frontend::ParentalGate>("ParentalGate");
    r.add<frontend::SoundSwitch>("SoundSwitch");
}

}  // namespace app
