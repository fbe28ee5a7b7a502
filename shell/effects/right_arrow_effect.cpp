/*
 * Starts the shared bob once, with a negative x offset and none in height.
 */
#include "shell/effects/right_arrow_effect.h"

#include "shell/effects/bobbing.h"

namespace shell {

void RightArrowEffect::Start() { bob(object(), -0.2f, 0); }

}  // namespace shell
