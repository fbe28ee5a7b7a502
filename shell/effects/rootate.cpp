/*
 * Sends one looping, linear rotation request at start and keeps no state of its own.
 */
#include "shell/effects/rootate.h"

#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace shell {

void Rootate::Start() {
    // At 200 degrees a second, a cycle of 720 degrees lasts 3.6 s.
    eng::rotateTo(object(), eng::Tween().setZ(1080).setSpeed(200).setEase(eng::Ease::Linear).setLoop(eng::LoopType::Loop));
}

}  // namespace shell
