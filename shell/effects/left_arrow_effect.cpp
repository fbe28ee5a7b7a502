/*
 * Starts the shared bob once, with an offset to the right and none in height.
 */
#include "shell/effects/left_arrow_effect.h"

#include "shell/effects/bobbing.h"

namespace shell {

void LeftArrowEffect::Start() { bob(object(), 0.2f, 0); }

}  // namespace shell
