/*
 * Sends one looping scale request at start; the tween does the rest.
 */
#include "shell/effects/scale_btn_effect.h"

#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace shell {

void ScaleBtnEffect::Start() {
    // Timed rather than given a speed, so the pulse keeps its rhythm whatever scale the object
    // starts from.
    eng::scaleTo(object(), eng::Tween()
                               .setX(1.1f)
                               .setY(1.1f)
                               .setTime(0.5f)
                               .setEase(eng::Ease::EaseOutElastic)
                               .setLoop(eng::LoopType::PingPong));
}

}  // namespace shell
