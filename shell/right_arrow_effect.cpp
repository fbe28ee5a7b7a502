/*
 * Starts the shared bob once at start, 0.2 towards negative x.
 */
#include "shell/right_arrow_effect.h"

#include "shell/bobbing.h"

namespace shell {

void RightArrowEffect::Start() { bob(object(), -0.2f, 0); }

}  // namespace shell
