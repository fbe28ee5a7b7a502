#include "orchard/driving.h"

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "shell/drag/leaves_drag.h"
#include "shell/effects/motion_effect.h"
#include "shell/scene/scene_objects.h"
#include "shell/services/interstitial.h"

namespace orchard {

using shell::behaviourOf;
using shell::buttonOf;
namespace {

/// Where each basket waits to be dragged, in world units.
constexpr float kBasketX = -3.22f, kBasketY = -2.29f;
/// Where the drive ends: the camera's centre and the truck, in world units.
constexpr float kCameraEndX = 47.8f;
constexpr float kTruckEndX = 47.68f, kTruckEndY = -0.33f;
constexpr float kDriveSeconds = 10;

}  // namespace

void driving::operations(eng::Operations<driving>& ops) {
    ops.add("Add_drag", &driving::Add_drag)
        .add("doorBtn", &driving::doorBtn)
        .add("StopTire", &driving::StopTire)
        .add("aajaNext", &driving::aajaNext)
        .add("nextBtn", &driving::nextBtn);
}

void driving::fields(eng::Fields<driving>& f) {
    f.add("name1", &driving::name1);
    shell::LoadingBar::addFields(f);
}

// The level-start cue with the truck's engine started in the same step; it runs until the
// truck arrives.
void driving::Start() {
    resetLoadingBar();
    runLoadingBar();
    shell::playSound(world(), "letsplay");
    shell::playSound(world(), "trucksound");
    shell::playParticles(world(), "4");
}

void driving::Update() {
    SceneScript::Update();
    if (stepLoadingBar(deltaTime())) loadingDone();
}

void driving::loadingDone() {
    aajabasket("Basket1");
    Loading->setActive(false);
    // The title scene owns the manager; a scene started on its own has none.
    shell::showInterstitialFrom(world(), "driving loading done");
}

void driving::aajabasket(const std::string& name) {
    name1 = name;
    eng::moveTo(find(name), eng::Tween()
                                .setX(kBasketX)
                                .setY(kBasketY)
                                .setDelay(0.5f)
                                .setTime(1)
                                .setEase(eng::Ease::Linear)
                                .onComplete("Add_drag", object()));
}

// Springs back to the loading spot when let go anywhere but the door.
void driving::Add_drag() { find(name1).addBehaviour<shell::leaves_Drag>(); }

void driving::doorBtn() {
    shell::hideSprite(find("Arrow"));
    eng::Object& door = find("door");
    shell::hideSprite(door);
    buttonOf(door).setEnabled(false);
    shell::motionOf(find("fronttire"), "LoopRotate").setEnabled(true);
    shell::motionOf(find("backtire"), "LoopRotate").setEnabled(true);
    eng::moveTo(find(eng::kCameraName), eng::Tween()
                                            .setX(kCameraEndX)
                                            .setY(0)
                                            .setTime(kDriveSeconds)
                                            .setEase(eng::Ease::Linear)
                                            .onComplete("", object()));
    eng::moveTo(find("Truck"), eng::Tween()
                                   .setX(kTruckEndX)
                                   .setY(kTruckEndY)
                                   .setTime(kDriveSeconds)
                                   .setEase(eng::Ease::Linear)
                                   .onComplete("StopTire", object()));
}

void driving::StopTire() {
    shell::stopSound(world(), "trucksound");
    eng::stopTweens(find("fronttire"));
    eng::stopTweens(find("backtire"));
    aajaNext();
}

void driving::aajaNext() {
    praiseCue();
    nextButtonEntrance();
}

void driving::nextBtn() { world().loadNextScene(); }

}  // namespace orchard
