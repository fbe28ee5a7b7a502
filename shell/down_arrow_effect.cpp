/*
 * Starts the shared bob helper on its object with 0 and -0.2.
 */
#include "shell/down_arrow_effect.h"

#include "shell/bobbing.h"

namespace shell {

void DownArrowEffect::Start() { bob(object(), 0, -0.2f); }

}  // namespace shell
