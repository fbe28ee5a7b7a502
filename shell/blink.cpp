/*
 * Runs one endless routine that switches the renderer off and on, with a fresh random wait after
 * each switch.
 */
#include "shell/blink.h"

#include "engine/core/world.h"
#include "shell/scene_objects.h"

namespace shell {

void blink::Start() { startRoutine(cycle()); }

eng::Routine blink::cycle() {
    for (;;) {
        component<eng::Renderer>(object(), "renderer").enabled = false;
        // Off and on times are drawn separately, so 0.2 s off may be followed by 0.9 s on.
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
        component<eng::Renderer>(object(), "renderer").enabled = true;
        time = world().random().range(0.0f, 1.0f);
        co_await eng::Wait{time};
    }
}

}  // namespace shell
