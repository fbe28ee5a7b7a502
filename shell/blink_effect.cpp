/*
 * Starts one endless routine that hides and shows the sprite through the scene helpers, drawing a
 * new random wait each time.
 */
#include "shell/blink_effect.h"

#include "engine/core/world.h"
#include "shell/scene_objects.h"

namespace shell {

void BlinkEffect::Start() { startRoutine(cycle()); }

eng::Routine BlinkEffect::cycle() {
    for (;;) {
        // Hiding comes first, so the sprite disappears as the routine begins.
        hideSprite(object());
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
        showSprite(object());
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
    }
}

}  // namespace shell
