/*
 * Gives the object a small fixed turn, then one long rotation request that has no loop and so
 * ends.
 */
#include "shell/effects/rotation.h"

#include "engine/core/object.h"
#include "engine/core/tween.h"

namespace shell {

void Rotation::Start() {
    object().rotate({0, 0, 5});
    eng::rotateTo(object(), eng::Tween().setZ(-15000).setSpeed(20).setEase(eng::Ease::Linear));
}

}  // namespace shell
