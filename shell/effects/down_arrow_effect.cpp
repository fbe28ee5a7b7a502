/*
 * Starts the shared bob once, with a downward offset taken from the object's place at that moment.
 */
#include "shell/effects/down_arrow_effect.h"

#include "shell/effects/bobbing.h"

namespace shell {

void DownArrowEffect::Start() { bob(object(), 0, -0.2f); }

}  // namespace shell
