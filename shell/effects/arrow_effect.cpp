/*
 * Starts one looping tween and needs no per-frame code.
 */
#include "shell/effects/arrow_effect.h"

#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace shell {

void ArrowEffect::Start() {
    // From scale 1, the 0.02 change at 0.1 a second takes 0.2 s each way.
    eng::scaleTo(object(), eng::Tween().setX(0.98f).setSpeed(0.1f).setEase(eng::Ease::Linear).setLoop(eng::LoopType::PingPong));
}

}  // namespace shell
