/*
 * Starts the shared bob once, with an upward offset and none sideways.
 */
#include "shell/effects/up_arrow_effect.h"

#include "shell/effects/bobbing.h"

namespace shell {

void UpArrowEffect::Start() { bob(object(), 0, 0.2f); }

}  // namespace shell
