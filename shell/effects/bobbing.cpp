/*
 * Builds the endless move tween that the arrow effects start, with both ends fixed at the moment
 * of the call.
 */
#include "shell/effects/bobbing.h"

#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace shell {

void bob(eng::Object& obj, float dx, float dy) {
    // A second call in mid-bob would measure from the displaced place and shift the whole
    // movement.
    eng::Vec3 p = obj.position();
    eng::moveTo(obj, eng::Tween()
                         .setPosition({p.x + dx, p.y + dy, 0})
                         .setTime(0.5f)
                         .setEase(eng::Ease::EaseOutSine)
                         .setLoop(eng::LoopType::PingPong));
}

}  // namespace shell
