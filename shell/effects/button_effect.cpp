/*
 * Turns the object to one end of its swing, then leaves the rocking to a single ping-pong tween.
 */
#include "shell/effects/button_effect.h"

#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace shell {

void ButtonEffect::Start() {
    // Without this turn an unrotated object would rock between 0 and -5 only.
    object().rotate({0, 0, 5});
    eng::rotateTo(object(), eng::Tween().setZ(-5).setSpeed(45).setEase(eng::Ease::Linear).setLoop(eng::LoopType::PingPong));
}

}  // namespace shell
