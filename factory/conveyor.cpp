/*
 * Runs the moving parts of a conveyor for the scene scripts: sound, gear tweens, belt animations
 * and the ride of the bottle row. The functions keep no state and look their objects up by name on
 * each call. Starting and stopping are separate from the ride, so a script starts the line, calls
 * rideBottles and stops the line itself when the arrival message reaches it.
 */
#include "factory/conveyor.h"

#include <utility>

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "shell/scene/scene_objects.h"

namespace factory {

void turnGears(eng::World& world, bool on) {
    eng::Object& gears = world.require("Gear");
    for (int i = 0; i < gears.childCount(); ++i) {
        if (on) eng::resumeTweens(gears.child(i));
        else eng::pauseTweens(gears.child(i));
    }
}

void runBelt(eng::World& world, std::string_view belt, bool on) {
    auto& anim = shell::component<eng::SpriteAnimator>(world.require(belt), "sprite animator");
    if (on) anim.play();
    else anim.stop();
}

void runBelts(eng::World& world, bool on) {
    for (const char* belt : {"beltani", "beltani1"}) runBelt(world, belt, on);
}

void startConveyor(eng::World& world) {
    shell::playSound(world, "conveyersound");
    turnGears(world, true);
    runBelts(world, true);
}

// The sound goes first, so a missing gear or belt, which throws, can't leave it running.
void stopConveyor(eng::World& world) {
    shell::stopSound(world, "conveyersound");
    turnGears(world, false);
    runBelts(world, false);
}

// `arrived` has to be a name the script registered in its operations, as oilFilling does with
// "OilValve". The message comes `delay` + `time` seconds after the call.
void rideBottles(const eng::Object& script, float x, float y, float time, float delay, std::string arrived) {
    eng::moveTo(script.world().require("Bottels"), eng::Tween()
                                                       .setX(x)
                                                       .setY(y)
                                                       .local()
                                                       .setDelay(delay)
                                                       .setTime(time)
                                                       .setEase(eng::Ease::Linear)
                                                       .onComplete(std::move(arrived), script));
}

}  // namespace factory
