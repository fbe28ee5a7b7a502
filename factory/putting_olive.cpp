/*
 * Takes olives dropped on the hopper out of the child's hand, drops them into the press and starts
 * the machine at the third. The trigger handler does the whole intake, and count alone decides
 * when startPress runs. From there the scene goes on through the valve's button, which startPress
 * enables.
 */
#include "factory/putting_olive.h"

#include "engine/core/button.h"
#include "engine/core/tween.h"
#include "engine/core/world.h"
#include "factory/conveyor.h"
#include "factory/oilmaking.h"
#include "factory/washing_drag.h"
#include "shell/scene/cues.h"
#include "shell/scene/scene_objects.h"

namespace factory {

void PuttingOlive::fields(eng::Fields<PuttingOlive>& f) { f.add("count", &PuttingOlive::count); }

void PuttingOlive::Start() { count = 0; }

void PuttingOlive::OnTriggerEnter(eng::Object& other) {
    if (object().name() != "Box" || other.tag() != "Put") return;
    shell::playParticles(world(), "1");
    shell::praiseVoice(world());
    shell::hideSprite(find("Arrow"));
    ++count;
    // The olive is still held: without its drag it gets no release step.
    other.destroyBehaviour<factory::washing_drag>();
    enableCollider(other, false);
    other.setLocalPosition({6.09f, 0.35f, 0});
    shell::setSortingOrder(other, 6);
    // x stays at 6.09, so the olive falls straight down from y 0.35 to -1.17.
    eng::moveTo(other, eng::Tween()
                           .setX(6.09f)
                           .setY(-1.17f)
                           .local()
                           .setDelay(0.5f)
                           .setTime(1)
                           .setEase(eng::Ease::Linear)
                           .onComplete("", object()));
    // The test is for equality, so the press starts once. It does not wait for the third olive,
    // which is still 1.5 s from the end of its fall.
    if (count == 3) startPress();
}

void PuttingOlive::startPress() {
    shell::component<eng::SpriteAnimator>(find("machine1"), "sprite animator").play();
    eng::rotateTo(find("ndl1"), eng::Tween().setZ(-270).setTime(4).setEase(eng::Ease::Linear));
    // Enabled right away, while "ndl1" still has 4 s of turning ahead.
    buttonOf(find("valve1")).setEnabled(true);
    behaviourOf<Oilmaking>(find("OilExtraction"), "Oilmaking").downArrow(2.51f, 0.6f);
}

}  // namespace factory
