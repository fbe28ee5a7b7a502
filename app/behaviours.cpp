/*
 * Fills one registry with the engine's behaviours, then those of orchard, factory and shell, then
 * the frontend classes, and Session::start runs it before it builds the world and loads the first
 * scene.
 */
#include "app/behaviours.h"

#include "engine/core/registry.h"
#include "factory/behaviours.h"
#include "frontend/breakscene.h"
#include "frontend/concent_and_policy.h"
#include "frontend/exit_dialog.h"
#include "frontend/keepsakes.h"
#include "frontend/mainmenu.h"
#include "frontend/mob_ads_network.h"
#include "frontend/parental_gate.h"
#include "frontend/parents_corner.h"
#include "frontend/rate_us.h"
#include "frontend/shelf_bottle.h"
#include "frontend/sound_switch.h"
#include "orchard/behaviours.h"
#include "shell/behaviours.h"

namespace app {

void registerBehaviours(eng::BehaviourRegistry& r) {
    eng::registerEngineBehaviours(r);
    orchard::registerBehaviours(r);
    factory::registerBehaviours(r);
    shell::registerBehaviours(r);
    // The string, not the C++ type, is the name scene data uses, so a class can be renamed freely
    // while its string must keep its exact spelling and capitals.
    r.add<frontend::mainmenu>("mainmenu");
    r.add<frontend::MobAdsNetwork>("MobAdsNetwork");
    r.add<frontend::ExitDialog>("ExitDialog");
    r.add<frontend::ConcentAndPolicy>("ConcentAndPolicy");
    r.add<frontend::RateUs>("RateUs");
    r.add<frontend::ParentalGate>("ParentalGate");
    r.add<frontend::SoundSwitch>("SoundSwitch");
    r.add<frontend::ParentsCorner>("ParentsCorner");
    r.add<frontend::breakscene>("breakscene");
    r.add<frontend::Keepsakes>("Keepsakes").add<frontend::ShelfBottle>("ShelfBottle");
}

}  // namespace app
